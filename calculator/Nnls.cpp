#include "calculator/Nnls.h"

#include <Eigen/QR>
#include <algorithm>
#include <limits>
#include <vector>

namespace calc {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

Eigen::VectorXd solveNonNegative(const MatrixXd& a, const VectorXd& b) {
    const Index n = a.cols();
    VectorXd x = VectorXd::Zero(n);
    if (n == 0 || a.rows() == 0) return x;
    // Below this a gradient or a value is rounding noise, relative to the size of the problem.
    const double tol = 10 * std::numeric_limits<double>::epsilon() * a.cwiseAbs().colwise().sum().maxCoeff() *
                       double(std::max(a.rows(), n));
    std::vector<bool> positive(size_t(n), false);  // the passive set: variables free to be above 0
    std::vector<bool> refused(size_t(n), false);   // entered and came out at once: not again until x moves
    std::vector<Index> free;
    VectorXd w = a.transpose() * b;  // the descent direction of each variable held at 0
    // Each pass adds a variable and the inner loop only removes them, so this is far more than
    // the method needs; it stops a cycle that rounding could start.
    const Index maxPasses = 3 * n + 10;
    for (Index pass = 0; pass < maxPasses; ++pass) {
        Index enter = -1;
        double best = tol;
        for (Index j = 0; j < n; ++j)
            if (!positive[size_t(j)] && !refused[size_t(j)] && w[j] > best) {
                best = w[j];
                enter = j;
            }
        if (enter < 0) break;
        positive[size_t(enter)] = true;
        bool moved = false;
        for (;;) {
            free.clear();
            for (Index j = 0; j < n; ++j)
                if (positive[size_t(j)]) free.push_back(j);
            VectorXd s = VectorXd::Zero(n);
            if (!free.empty()) s(free) = a(Eigen::all, free).colPivHouseholderQr().solve(b);
            const bool feasible = std::all_of(free.begin(), free.end(), [&](Index j) { return s[j] > 0; });
            if (feasible) {
                moved = moved || !free.empty();
                x = s;
                break;
            }
            // Step from x towards s as far as every variable stays non-negative, then let go of
            // those that reached 0.
            double alpha = 1;
            for (Index j : free)
                if (s[j] <= 0) alpha = std::min(alpha, x[j] / (x[j] - s[j]));
            if (alpha > 0) moved = true;
            x += alpha * (s - x);
            for (Index j : free)
                if (x[j] <= tol) {
                    positive[size_t(j)] = false;
                    x[j] = 0;
                }
        }
        if (!positive[size_t(enter)] && !moved) {
            refused[size_t(enter)] = true;
        } else {
            std::fill(refused.begin(), refused.end(), false);
        }
        w = a.transpose() * (b - a * x);
    }
    return x;
}

}  // namespace calc
