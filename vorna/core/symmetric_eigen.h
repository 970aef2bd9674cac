#pragma once

// Eigen-decomposition and square root of small symmetric matrices (column-major n x n).

// Householder tridiagonalisation (tred2) then implicit symmetric QR steps with the Wilkinson shift.
// a is replaced by the eigenvectors (column k belongs to eigenvalue d[k]); e is a work vector of n.
// Eigenvalues are not sorted; strictly negative ones are set to 0. Returns 0, or -1 when the
// off-diagonal has not vanished after maxSteps QR steps (10*n when negative); a and d then hold
// the partial result. A convergence reached by the last allowed step counts as convergence.
int vorna_symmetricEigen(double* a, int n, double* d, double* e, int maxSteps = -1);

// Symmetric square root S (n x n, S*S = A for positive semi-definite A, negative eigenvalues taken
// as 0) of the symmetric matrix a, which is overwritten by its eigenvectors; d receives the square
// roots of the eigenvalues, e is a work vector of n. Returns the status of vorna_symmetricEigen;
// on failure every element of S is NaN, so that no earlier result can pass for this one.
int vorna_symmetricSqrtm(double* a, int n, double* d, double* e, double* sqrtA);
