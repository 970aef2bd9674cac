#pragma once

#include "vorna/core/matrix_size.h"

// Capacities of the work storage inside the dense kernels. The filter's largest matrices are
// 26 states by 79 sigma-point columns and 20 measurement rows; the limits leave room above that.
inline constexpr int kVornaMaxDimension = 128;   // longest row or column of a work matrix
inline constexpr int kVornaWorkCapacity = 8192;  // elements of one work matrix

// Dense matrix kernels of the filter core. Matrices are column-major: element (i, j) of a matrix
// with leading dimension ld is at i + j*ld. Where no leading dimension is passed it equals the
// row count. Results travel with their size records. No kernel allocates memory: the work copies
// live on the stack, bounded by kVornaWorkCapacity and kVornaMaxDimension, and a kernel whose
// sizes exceed them refuses the call (status -1) instead of writing past its storage.

// C (m x n) = A (m x k) * B (k x n). C is cleared column by column, then for every B[l][j] != 0
// C[.][j] += B[l][j] * A[.][l]. m = 0 or n = 0: nothing is written.
void vorna_matMultiply(int m, int n, int k, const double* a, int lda, const double* b, int ldb, double* c,
                       int ldc);

// X = B * U^-1 for the r x m matrix B and the upper triangular m x m matrix U = L^T (the lower
// factor passed as its transpose): each row b of B gives the row y with L*y = b^T, solved
// forwards. An exactly zero diagonal ends the whole solve: X is B unchanged and the result is
// -1; otherwise 0. x may be b. X is r x m.
int vorna_forwardSolveRows(const double* b, MatrixSize bSize, const double* upper, double* x,
                           MatrixSize& xSize);

// X = B * L^-1 for the lower triangular m x m matrix L: each row b of B gives y with
// L^T*y = b^T, solved backwards. Zero diagonals as above.
int vorna_backSolveRows(const double* b, MatrixSize bSize, const double* lower, double* x, MatrixSize& xSize);

// In place A = L*L^T for the n x n matrix a. Stops at the first pivot that is not positive
// (zero, negative or NaN), which stays on the diagonal; the strict upper triangle of the
// factored leading columns is cleared. Returns the number of factored columns (n on success).
int vorna_choleskyLower(double* a, int n);

// In place A = R^T*R with R upper triangular (n x n), read from and written to the upper triangle:
// vorna_choleskyLower on the transpose, so R = L^T to the bit. Stops as vorna_choleskyLower does; the
// strict lower triangle of the factored leading block is cleared. Returns the number of factored columns.
int vorna_choleskyUpper(double* a, int n);

// Writes round(k) copies of the column vector v (rows values) side by side. k is rounded half
// away from zero and saturated to the 32-bit range; k <= 0 or an empty vector writes no element.
// The size record reads (rows, round(k)).
void vorna_repeatColumn(const double* v, int rows, double k, double* out, MatrixSize& outSize);

// Sets the strict lower triangle of a (size rows x cols) to zero.
void vorna_clearBelowDiagonal(double* a, MatrixSize size);

// X = B / A, the solution of X*A = B: B is r x q, A is p x q, X is r x p. A square: LU with
// partial pivoting on A^T * X^T = B^T; otherwise the basic least-squares solution by QR with
// column pivoting. Any of A's dimensions zero gives X = zeros. Returns 0, 1 when A is singular
// or rank-deficient (X then holds what the algorithm gives: infinite or NaN entries for LU, the
// basic solution for QR), or -1 when B's column count differs from A's or the sizes exceed the
// work capacity (X is not written).
int vorna_rightDivide(const double* b, MatrixSize bSize, const double* a, MatrixSize aSize, double* x,
                      MatrixSize& xSize);

// Solves A*X = B in place of B for the square n x n matrix A (not modified), B n x nrhs.
// Returns 0, k > 0 when the k-th pivot of U is exactly zero (the solution then holds infinite
// or NaN entries), or -1 when n exceeds the work capacity (B unchanged).
int vorna_luSolve(const double* a, int n, double* b, int nrhs);

// Least-squares solution X (n x nrhs) of A*X = B with A m x n, B m x nrhs (neither modified),
// by Householder QR with column pivoting; columns beyond the numerical rank get zero rows (basic
// solution). Returns the rank, or -1 when the sizes exceed the work capacity (X not written).
int vorna_qrSolve(const double* a, int m, int n, const double* b, int nrhs, double* x);

// Elementary reflector H = I - tau*v*v^T with H*(alpha, x) = (beta, 0) and v = (1, x'):
// x holds k-1 elements. Returns tau; alpha becomes beta and x becomes x'.
double vorna_householderReflector(int k, double& alpha, double* x);

// C := (I - tau*v*v^T) * C for the rows x cols block C (leading dimension ldc); v[0] must hold 1.
// Trailing zeros of v and trailing zero columns of C are skipped. work holds cols doubles.
void vorna_applyHouseholder(int rows, int cols, const double* v, double tau, double* c, int ldc,
                            double* work);

// Householder QR without pivoting of the m x n matrix a, written into out (m x n): R in the upper
// triangle, the reflector vectors below it. Returns 0, or -1 when min(m, n) or n exceeds
// kVornaMaxDimension (out not written).
int vorna_qrFactor(const double* a, int m, int n, double* out);

// Writes the k = rowSize.cols values of a 1 x k row to dst[0], dst[3], dst[6], ...: one row of a
// matrix with three rows.
void vorna_copyRowStride3(const double* row, MatrixSize rowSize, double* dst);

// Copies the k = rowSize.cols values of a 1 x k row into dst[0 .. k-1].
void vorna_copyRow(const double* row, MatrixSize rowSize, double* dst);

// Copies the r x c matrix src into the first r rows of a matrix with three rows:
// element (i, j) goes to dst[i + 3*j].
void vorna_copyBlockStride3(const double* src, MatrixSize srcSize, double* dst);
