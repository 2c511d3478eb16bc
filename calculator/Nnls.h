#pragma once
// Non-negative least squares: the x >= 0 that minimises |A x - b|, by the active-set method of
// Lawson and Hanson. Exact up to rounding: the answer is the least-squares solution on the set of
// variables it leaves positive, not the best point of a grid.
#include <Eigen/Core>

namespace calc {

Eigen::VectorXd solveNonNegative(const Eigen::MatrixXd& a, const Eigen::VectorXd& b);

}  // namespace calc
