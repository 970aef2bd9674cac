// The filter's dense kernels at the filter's sizes, each beside the same operation in Eigen.
// Compare the pairs of one run: Vorna/<op> against Eigen/<op>. The repetitions of all the
// benchmarks run interleaved in random order, so that a slow moment of the machine weighs on both
// of a pair (--benchmark_enable_random_interleaving, 10 repetitions and their aggregates unless the
// command line says otherwise).

#include "vorna/core/dense_kernels.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/core/symmetric_eigen.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace
{

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor>;

// The sizes are also spelled out in most registered names, such as SigmaCovariance26x53, so
// changing a constant here means renaming those benchmarks by hand.
constexpr int kStates = 26;
// One central column and two for each state: 2 * 26 + 1 = 53.
constexpr int kSigmaPoints = 2 * kStates + 1;
constexpr int kMeasurementRows = 20;
constexpr int kTransformColumns = 79;

Matrix randomMatrix(int rows, int cols)
{
    // Static, so each call continues one sequence. Two matrices drawn in the same benchmark
    // therefore differ, and so do the draws of the two benchmarks of a pair, which share sizes and
    // distribution but not values.
    static std::mt19937_64 engine(7);
    std::normal_distribution<double> normal(0.0, 1.0);
    Matrix m(rows, cols);
    // One running index covers the whole matrix because its storage is contiguous, column after
    // column.
    for (int i = 0; i < m.size(); ++i)
    {
        m.data()[i] = normal(engine);
    }
    return m;
}

Matrix spdMatrix(int n)
{
    const Matrix g = randomMatrix(n, n);
    // G * G^T has no negative eigenvalue, and adding the identity lifts each to about 1 or more.
    // The result is symmetric positive definite, as the Cholesky factor and the real square root
    // require.
    return g * g.transpose() + Matrix::Identity(n, n);
}

FilterWeights weights()
{
    FilterWeights w{};
    w.gamma = 0.5;
    w.w0m = 0.5;
    // Spreads the other half of the mean's weight over the 52 outer columns, so that the mean
    // weights sum to one: 0.5 + 52 * (0.5 / 52) = 1.
    w.wm = 0.5 / (kSigmaPoints - 1);
    // With a zero weight the central column adds nothing to the covariance; the reference still
    // makes its rank update for it.
    w.w0c = 0.0;
    w.wc = 2.0;
    return w;
}

void VornaSigmaCovariance(benchmark::State& state)
{
    const Matrix x = randomMatrix(kStates, kSigmaPoints);
    const FilterWeights w = weights();
    std::vector<double> work(static_cast<size_t>(x.size()));
    std::vector<double> mean(kStates);
    std::vector<double> p(kStates * kStates);
    MatrixSize pSize{};
    std::int32_t length = 0;
    for (auto _ : state)
    {
        // The kernels get a writable buffer, so each iteration starts from a fresh copy, whatever
        // the previous one left there. The copy counts in the measured time.
        std::copy(x.data(), x.data() + x.size(), work.begin());
        vorna_sigmaPointMean(work.data(), {kStates, kSigmaPoints}, kStates, kSigmaPoints, w, mean.data(),
                             length);
        vorna_sigmaPointCovariance(work.data(), {kStates, kSigmaPoints}, mean.data(), w, p.data(), pSize);
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(VornaSigmaCovariance)->Name("Vorna/SigmaCovariance26x53");

void EigenSigmaCovariance(benchmark::State& state)
{
    // The library forms one triangle and mirrors it; so does the reference, by symmetric rank updates.
    const Matrix x = randomMatrix(kStates, kSigmaPoints);
    const FilterWeights w = weights();
    Matrix d(kStates, kSigmaPoints);
    Matrix p(kStates, kStates);
    for (auto _ : state)
    {
        const Eigen::VectorXd mean = w.w0m * x.col(0) + w.wm * x.rightCols(kSigmaPoints - 1).rowwise().sum();
        // The deviations go to a matrix of their own, so x stays intact and needs no copy here.
        d = x.colwise() - mean;
        // rankUpdate adds to what p already holds; without the reset, the covariances of
        // successive iterations would pile up.
        p.setZero();
        p.selfadjointView<Eigen::Upper>().rankUpdate(d.rightCols(kSigmaPoints - 1), w.wc);
        p.selfadjointView<Eigen::Upper>().rankUpdate(d.col(0), w.w0c);
        // Reads only above the diagonal and writes only below it, so p can be source and target at
        // once.
        p.triangularView<Eigen::StrictlyLower>() = p.transpose();
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(EigenSigmaCovariance)->Name("Eigen/SigmaCovariance26x53");

void VornaSymmetricSqrt(benchmark::State& state)
{
    const Matrix a = spdMatrix(kStates);
    std::vector<double> work(static_cast<size_t>(a.size()));
    std::vector<double> d(kStates);
    std::vector<double> e(kStates);
    std::vector<double> s(static_cast<size_t>(a.size()));
    for (auto _ : state)
    {
        // The input is restored before each call, so that every iteration takes the root of the
        // same matrix.
        std::copy(a.data(), a.data() + a.size(), work.begin());
        benchmark::DoNotOptimize(vorna_symmetricSqrtm(work.data(), kStates, d.data(), e.data(), s.data()));
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(VornaSymmetricSqrt)->Name("Vorna/SymmetricSqrt26");

void EigenSymmetricSqrt(benchmark::State& state)
{
    const Matrix a = spdMatrix(kStates);
    Eigen::SelfAdjointEigenSolver<Matrix> solver(kStates);
    Matrix s(kStates, kStates);
    for (auto _ : state)
    {
        // compute also finds the eigenvectors by default, and operatorSqrt needs them: it forms V
        // * sqrt(D) * V^T.
        solver.compute(a);
        s = solver.operatorSqrt();
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(EigenSymmetricSqrt)->Name("Eigen/SymmetricSqrt26");

void VornaCholesky(benchmark::State& state)
{
    const Matrix a = spdMatrix(kStates);
    std::vector<double> work(static_cast<size_t>(a.size()));
    for (auto _ : state)
    {
        // work is both the input and the place of the factor; without the copy, the second
        // iteration would start from the first one's result.
        std::copy(a.data(), a.data() + a.size(), work.begin());
        benchmark::DoNotOptimize(vorna_choleskyLower(work.data(), kStates));
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(VornaCholesky)->Name("Vorna/CholeskyLower26");

void EigenCholesky(benchmark::State& state)
{
    const Matrix a = spdMatrix(kStates);
    Eigen::LLT<Matrix> llt(kStates);
    for (auto _ : state)
    {
        // LLT copies a into its own storage before factoring, which matches the copy on the Vorna
        // side.
        llt.compute(a);
        benchmark::DoNotOptimize(llt.matrixLLT().data());
    }
}
BENCHMARK(EigenCholesky)->Name("Eigen/CholeskyLower26");

void VornaQrSolve(benchmark::State& state)
{
    const Matrix a = randomMatrix(kMeasurementRows, kMeasurementRows);
    const Matrix b = randomMatrix(kMeasurementRows, kStates);
    std::vector<double> x(static_cast<size_t>(kMeasurementRows * kStates));
    for (auto _ : state)
    {
        // Factorization and solution are both timed, as in the Eigen counterpart, which calls
        // compute again in each iteration.
        benchmark::DoNotOptimize(
            vorna_qrSolve(a.data(), kMeasurementRows, kMeasurementRows, b.data(), kStates, x.data()));
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(VornaQrSolve)->Name("Vorna/QrSolve20x20rhs26");

void EigenQrSolve(benchmark::State& state)
{
    const Matrix a = randomMatrix(kMeasurementRows, kMeasurementRows);
    const Matrix b = randomMatrix(kMeasurementRows, kStates);
    Eigen::ColPivHouseholderQR<Matrix> qr(kMeasurementRows, kMeasurementRows);
    Matrix x(kMeasurementRows, kStates);
    for (auto _ : state)
    {
        qr.compute(a);
        x = qr.solve(b);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(EigenQrSolve)->Name("Eigen/QrSolve20x20rhs26");

// The weight matrix of the transform update: Zs^T (N x m) / Pzz' (m x m), N sigma points and m
// measurement rows.
void rightDivideArguments(benchmark::internal::Benchmark* b)
{
    // Both RightDivide benchmarks apply this list, so their cases pair up by the N and m shown in
    // the names.
    b->ArgNames({"N", "m"});
    b->Args({kTransformColumns, kMeasurementRows});
    b->Args({kSigmaPoints, 6});
    b->Args({kSigmaPoints, 3});
}

void VornaRightDivide(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const Matrix a = spdMatrix(rows);
    const Matrix b = randomMatrix(columns, rows);
    std::vector<double> x(static_cast<size_t>(b.size()));
    MatrixSize size{};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            vorna_rightDivide(b.data(), {columns, rows}, a.data(), {rows, rows}, x.data(), size));
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(VornaRightDivide)->Name("Vorna/RightDivide")->Apply(rightDivideArguments);

void EigenRightDivide(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const Matrix a = spdMatrix(rows);
    const Matrix b = randomMatrix(columns, rows);
    Eigen::PartialPivLU<Matrix> lu(rows);
    Matrix x(columns, rows);
    for (auto _ : state)
    {
        // Eigen solves from the left, so X * A = B is turned into A^T * X^T = B^T. For N = 79 and
        // m = 20, the right side is 20 x 79 and the solution is transposed back to 79 x 20.
        lu.compute(a.transpose());
        x = lu.solve(b.transpose()).transpose();
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(EigenRightDivide)->Name("Eigen/RightDivide")->Apply(rightDivideArguments);

} // namespace

int main(int argc, char** argv)
{
    // The defaults first, so that the same options given on the command line win.
    std::vector<char*> arguments{argv[0]};
    // Held in writable strings because Initialize takes char**. The argument list only points into
    // them, so they must live as long as it is used.
    std::string defaults[] = {"--benchmark_enable_random_interleaving=true", "--benchmark_repetitions=10",
                              "--benchmark_report_aggregates_only=true"};
    for (std::string& option : defaults)
        arguments.push_back(option.data());
    // Skips argv[0], which already heads the list.
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    // Leaves out the closing null, as argc does: one option on the command line gives 1 + 3 + 1 =
    // 5.
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    // Initialize has taken out the options it knows and lowered count; anything left is an unknown
    // argument, and the program ends before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
