#pragma once

// Level-1 vector kernels of the filter core. Slices are addressed by 1-based starting offsets
// and a count with unit stride, as the reference BLAS routines do.

// Exchanges elements i1 .. i1+count-1 with elements i2 .. i2+count-1 of x.
void vorna_swapVectors(int count, int i1, double* x, int i2);

// Plane-rotation generation (drotg): sa becomes r, sb becomes z.
void vorna_givensGenerate(double& sa, double& sb, double& c, double& s);

// For k < count, with u = x[ix+k] and w = x[iy+k]: x[ix+k] = c*u + s*w, x[iy+k] = c*w - s*u.
void vorna_givensApply(int count, int ix, double* x, int iy, double c, double s);

// y[iy+k] += alpha * x[ix+k]; nothing when count <= 0 or alpha == 0.
void vorna_addScaledVector(int count, double alpha, const double* x, int ix, double* y, int iy);

// The same with both slices in one array: y[iy+k] += alpha * y[ix+k].
void vorna_addScaledVectorInPlace(int count, double alpha, double* y, int ix, int iy);

// x[i0 .. i0+n-1] *= a.
void vorna_scal(int n, int i0, double* x, double a);

// Sum of x[ix0+k] * y[iy0+k] in index order; 0 when n <= 0.
double vorna_dot(int n, const double* x, int ix0, const double* y, int iy0);

// Euclidean norm of x[0 .. k-1] by a scaled sum of squares (no overflow, no underflow).
double vorna_vectorNorm(int k, const double* x);

// Euclidean norm of a 3-vector with the same scaling.
double vorna_norm3(const double* x);

// 1-based index of the first element of largest absolute value among x[0 .. k-1]; 0 when
// k <= 0. A later element wins only when strictly larger, so NaN never wins.
int vorna_indexOfMaxAbs(int k, const double* x);
