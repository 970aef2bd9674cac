#include "vorna/core/svd.h"

#include "vorna/core/dense_kernels.h"
#include "vorna/core/small_kernels.h"
#include "vorna/core/vector_kernels.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr double kEpsilon = 2.220446049250313e-16; // 2^-52
constexpr double kTiny = 1.0020841800044864e-292;  // 2^-970

// The larger of two magnitudes with NaN skipped (a NaN operand yields the other one).
double maxSkippingNan(double current, double value)
{
    return std::fmax(current, value);
}

void identity(double* m, int n)
{
    std::memset(m, 0, sizeof(double) * static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        m[i + i * n] = 1.0;
    }
}

} // namespace

int vorna_svd(const MatrixSize& aSize, const double* a, double* u, MatrixSize& uSize, double* s,
              std::int32_t& sCount, double* v, MatrixSize& vSize, int maxIterations)
{
    const int n = aSize.rows;
    const int p = aSize.columns;
    if (n < 0 || p < 0 || n > kVornaMaxDimension || p > kVornaMaxDimension ||
        static_cast<long>(n) * p > kVornaWorkCapacity)
    {
        return -1;
    }
    uSize.rows = n;
    uSize.columns = n;
    vSize.rows = p;
    vSize.columns = p;
    sCount = n < p ? n : p;
    if (n == 0 || p == 0)
    {
        identity(u, n);
        identity(v, p);
        return 0;
    }

    // 1-based views in the notation of the algorithm: X(i, j), U(i, j), V(i, j), S(i), E(i), W(i).
    double x[kVornaWorkCapacity];
    double sv[kVornaMaxDimension + 1];
    double ev[kVornaMaxDimension + 1];
    double work[kVornaMaxDimension + 1];
    std::memcpy(x, a, sizeof(double) * static_cast<size_t>(n) * static_cast<size_t>(p));
    std::memset(sv, 0, sizeof(sv));
    std::memset(ev, 0, sizeof(ev));
    std::memset(work, 0, sizeof(work));
    std::memset(u, 0, sizeof(double) * static_cast<size_t>(n) * static_cast<size_t>(n));
    std::memset(v, 0, sizeof(double) * static_cast<size_t>(p) * static_cast<size_t>(p));
    auto X = [&](int i, int j) -> double& { return x[(i - 1) + (j - 1) * n]; };
    auto U = [&](int i, int j) -> double& { return u[(i - 1) + (j - 1) * n]; };
    auto V = [&](int i, int j) -> double& { return v[(i - 1) + (j - 1) * p]; };
    auto S = [&](int i) -> double& { return sv[i - 1]; };
    auto E = [&](int i) -> double& { return ev[i - 1]; };
    // 1-based offset of element (i, j) for the level-1 kernels.
    auto xAt = [&](int i, int j) { return i + (j - 1) * n; };
    auto uAt = [&](int i, int j) { return i + (j - 1) * n; };
    auto vAt = [&](int i, int j) { return i + (j - 1) * p; };

    // Reduction to bidiagonal form: diagonal in S, super-diagonal in E.
    const int nct = (n - 1 < p) ? n - 1 : p;
    const int nrt = (p - 2 > 0 ? (p - 2 < n ? p - 2 : n) : 0);
    const int lu = nct > nrt ? nct : nrt;
    for (int l = 1; l <= lu; ++l)
    {
        const int lp1 = l + 1;
        if (l <= nct)
        {
            double norm = vorna_norm2(n - l + 1, x, xAt(l, l));
            if (norm > 0.0)
            {
                if (X(l, l) < 0.0)
                {
                    norm = -norm;
                }
                vorna_scal(n - l + 1, xAt(l, l), x, 1.0 / norm);
                X(l, l) += 1.0;
                S(l) = -norm;
            }
            else
            {
                S(l) = 0.0;
            }
        }
        for (int j = lp1; j <= p; ++j)
        {
            if (l <= nct && S(l) != 0.0)
            {
                const double t = -vorna_dot(n - l + 1, x, xAt(l, l), x, xAt(l, j)) / X(l, l);
                vorna_addScaledVectorInPlace(n - l + 1, t, x, xAt(l, l), xAt(l, j));
            }
            E(j) = X(l, j);
        }
        if (l <= nct)
        {
            for (int i = l; i <= n; ++i)
            {
                U(i, l) = X(i, l);
            }
        }
        if (l <= nrt)
        {
            double norm = vorna_norm2(p - l, ev, lp1);
            if (norm != 0.0)
            {
                if (E(lp1) < 0.0)
                {
                    norm = -norm;
                }
                vorna_scal(p - l, lp1, ev, 1.0 / norm);
                E(lp1) += 1.0;
            }
            E(l) = -norm;
            if (lp1 <= n && E(l) != 0.0)
            {
                for (int i = lp1; i <= n; ++i)
                {
                    work[i - 1] = 0.0;
                }
                for (int j = lp1; j <= p; ++j)
                {
                    vorna_addScaledVector(n - l, E(j), x, xAt(lp1, j), work, lp1);
                }
                for (int j = lp1; j <= p; ++j)
                {
                    vorna_addScaledVector(n - l, -E(j) / E(lp1), work, lp1, x, xAt(lp1, j));
                }
            }
            for (int i = lp1; i <= p; ++i)
            {
                V(i, l) = E(i);
            }
        }
    }

    // The final bidiagonal matrix of order m.
    int m = p < n + 1 ? p : n + 1;
    const int nctp1 = nct + 1;
    const int nrtp1 = nrt + 1;
    if (nct < p)
    {
        S(nctp1) = X(nctp1, nctp1);
    }
    if (n < m)
    {
        S(m) = 0.0;
    }
    if (nrtp1 < m)
    {
        E(nrtp1) = X(nrtp1, m);
    }
    E(m) = 0.0;

    // Generate U.
    for (int j = nctp1; j <= n; ++j)
    {
        for (int i = 1; i <= n; ++i)
        {
            U(i, j) = 0.0;
        }
        U(j, j) = 1.0;
    }
    for (int l = nct; l >= 1; --l)
    {
        if (S(l) != 0.0)
        {
            for (int j = l + 1; j <= n; ++j)
            {
                const double t = -vorna_dot(n - l + 1, u, uAt(l, l), u, uAt(l, j)) / U(l, l);
                vorna_addScaledVectorInPlace(n - l + 1, t, u, uAt(l, l), uAt(l, j));
            }
            vorna_scal(n - l + 1, uAt(l, l), u, -1.0);
            U(l, l) += 1.0;
            for (int i = 1; i < l; ++i)
            {
                U(i, l) = 0.0;
            }
        }
        else
        {
            for (int i = 1; i <= n; ++i)
            {
                U(i, l) = 0.0;
            }
            U(l, l) = 1.0;
        }
    }

    // Generate V.
    for (int l = p; l >= 1; --l)
    {
        const int lp1 = l + 1;
        if (l <= nrt && E(l) != 0.0)
        {
            for (int j = lp1; j <= p; ++j)
            {
                const double t = -vorna_dot(p - l, v, vAt(lp1, l), v, vAt(lp1, j)) / V(lp1, l);
                vorna_addScaledVectorInPlace(p - l, t, v, vAt(lp1, l), vAt(lp1, j));
            }
        }
        for (int i = 1; i <= p; ++i)
        {
            V(i, l) = 0.0;
        }
        V(l, l) = 1.0;
    }

    // Make the bidiagonal non-negative, carrying the signs into U and V.
    for (int q = 1; q <= m; ++q)
    {
        if (S(q) != 0.0)
        {
            const double magnitude = std::fabs(S(q));
            const double r = S(q) / magnitude;
            S(q) = magnitude;
            if (q < m)
            {
                E(q) /= r;
            }
            if (q <= n)
            {
                vorna_scal(n, uAt(1, q), u, r);
            }
        }
        if (q < m && E(q) != 0.0)
        {
            const double magnitude = std::fabs(E(q));
            const double r = magnitude / E(q);
            E(q) = magnitude;
            S(q + 1) *= r;
            vorna_scal(p, vAt(1, q + 1), v, r);
        }
    }

    // Iteration for the singular values.
    const int mm = m;
    int iter = 0;
    double snorm = 0.0;
    for (int i = 1; i <= m; ++i)
    {
        snorm = maxSkippingNan(snorm, maxSkippingNan(std::fabs(S(i)), std::fabs(E(i))));
    }
    int status = 0;
    while (m > 0)
    {
        // Find l: e(l) negligible, searching upwards from m-1.
        int l = m - 1;
        while (l > 0)
        {
            const double el = std::fabs(E(l));
            if (el <= kEpsilon * (std::fabs(S(l)) + std::fabs(S(l + 1))) || el <= kTiny ||
                (iter > 20 && el <= kEpsilon * snorm))
            {
                E(l) = 0.0;
                break;
            }
            --l;
        }
        int kase = 0;
        if (l == m - 1)
        {
            kase = 4;
        }
        else
        {
            int ls = m;
            for (; ls > l; --ls)
            {
                double test = 0.0;
                if (ls != m)
                {
                    test += std::fabs(E(ls));
                }
                if (ls != l + 1)
                {
                    test += std::fabs(E(ls - 1));
                }
                const double sl = std::fabs(S(ls));
                if (sl <= kEpsilon * test || sl <= kTiny)
                {
                    S(ls) = 0.0;
                    break;
                }
            }
            if (ls == l)
            {
                kase = 3;
            }
            else if (ls == m)
            {
                kase = 1;
            }
            else
            {
                kase = 2;
                l = ls;
            }
        }
        ++l;

        if (kase == 3 && iter >= maxIterations)
        {
            // Convergence reached by the last allowed step has been taken above; one more step is not.
            status = -1;
            break;
        }

        switch (kase)
        {
        case 1:
        { // deflate a negligible s(m)
            double f = E(m - 1);
            E(m - 1) = 0.0;
            for (int k = m - 1; k >= l; --k)
            {
                double t1 = S(k);
                double cs = 0.0;
                double sn = 0.0;
                vorna_givensGenerate(t1, f, cs, sn);
                S(k) = t1;
                if (k != l)
                {
                    f = -sn * E(k - 1);
                    E(k - 1) *= cs;
                }
                vorna_givensApply(p, vAt(1, k), v, vAt(1, m), cs, sn);
            }
            break;
        }
        case 2:
        { // split at a negligible s(l)
            double f = E(l - 1);
            E(l - 1) = 0.0;
            for (int k = l; k <= m; ++k)
            {
                double t1 = S(k);
                double cs = 0.0;
                double sn = 0.0;
                vorna_givensGenerate(t1, f, cs, sn);
                S(k) = t1;
                f = -sn * E(k);
                E(k) *= cs;
                vorna_givensApply(n, uAt(1, k), u, uAt(1, l - 1), cs, sn);
            }
            break;
        }
        case 3:
        { // one shifted QR step
            double scale = maxSkippingNan(std::fabs(S(m)), std::fabs(S(m - 1)));
            scale = maxSkippingNan(scale, std::fabs(E(m - 1)));
            scale = maxSkippingNan(scale, std::fabs(S(l)));
            scale = maxSkippingNan(scale, std::fabs(E(l)));
            const double sm = S(m) / scale;
            const double smm1 = S(m - 1) / scale;
            const double emm1 = E(m - 1) / scale;
            const double sl = S(l) / scale;
            const double el = E(l) / scale;
            const double b = ((smm1 + sm) * (smm1 - sm) + emm1 * emm1) / 2.0;
            const double c = (sm * emm1) * (sm * emm1);
            double shift = 0.0;
            if (b != 0.0 || c != 0.0)
            {
                shift = std::sqrt(b * b + c);
                if (b < 0.0)
                {
                    shift = -shift;
                }
                shift = c / (b + shift);
            }
            double f = (sl + sm) * (sl - sm) + shift;
            double g = sl * el;
            for (int k = l; k <= m - 1; ++k)
            {
                double cs = 0.0;
                double sn = 0.0;
                vorna_givensGenerate(f, g, cs, sn);
                if (k != l)
                {
                    E(k - 1) = f;
                }
                f = cs * S(k) + sn * E(k);
                E(k) = cs * E(k) - sn * S(k);
                g = sn * S(k + 1);
                S(k + 1) *= cs;
                vorna_givensApply(p, vAt(1, k), v, vAt(1, k + 1), cs, sn);
                vorna_givensGenerate(f, g, cs, sn);
                S(k) = f;
                f = cs * E(k) + sn * S(k + 1);
                S(k + 1) = -sn * E(k) + cs * S(k + 1);
                g = sn * E(k + 1);
                E(k + 1) *= cs;
                if (k < n)
                {
                    vorna_givensApply(n, uAt(1, k), u, uAt(1, k + 1), cs, sn);
                }
            }
            E(m - 1) = f;
            ++iter;
            break;
        }
        default:
        { // convergence
            if (S(l) < 0.0)
            {
                S(l) = -S(l);
                vorna_scal(p, vAt(1, l), v, -1.0);
            }
            while (l != mm && S(l) < S(l + 1))
            {
                const double t = S(l);
                S(l) = S(l + 1);
                S(l + 1) = t;
                if (l < p)
                {
                    vorna_swapVectors(p, vAt(1, l), v, vAt(1, l + 1));
                }
                if (l < n)
                {
                    vorna_swapVectors(n, uAt(1, l), u, uAt(1, l + 1));
                }
                ++l;
            }
            iter = 0;
            --m;
            break;
        }
        }
    }

    for (int i = 0; i < sCount; ++i)
    {
        s[i] = sv[i];
    }
    return status;
}
