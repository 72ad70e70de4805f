#pragma once
#include <cstdint>
#include <vector>

#include "geometry/vector.h"

// A uniform Catmull-Rom curve through Vector control points, open or closed,
// evaluated at a single-precision parameter whose integer part selects the
// segment.
//
// Open: the parameter runs 0 .. count. Segment g joins point g to g + 1; the
// missing neighbours at the ends repeat the end point, so on the last unit
// (count - 1 .. count) the curve leaves the last point along its incoming
// direction and comes back to it. Outside 0 .. count the end point is copied
// whole (kind included).
// Closed: period count; segment count - 1 joins the last point to the first.
//
// Invariant: count == points.size(). Evaluation needs at least one point on
// an open spline and at least three on a closed one; a spline holds at most
// 32,767 points.
struct Spline {
  std::vector<Vector> points;  // control points in curve order
  bool closed = true;
  int32_t count = 0;

  // Removes every point; `closed` keeps its value. Keeps the storage.
  void clear();
  // Appends a copy of p (all four fields).
  void addPoint(const Vector& p);

  // Writes the curve point at t into out.x, out.y and out.z; out.kind keeps
  // the caller's value except where an open spline copies an end point whole.
  // An empty spline, or a non-finite t on a closed one, leaves out unchanged.
  void evaluate(float t, Vector& out) const;

  // Replaces the control points by n points spaced evenly by arc length along
  // the current curve, measured with samplesPerSegment chords per parameter
  // unit: point r lies at arc length S * r / n of the total length S, so the
  // list stops one spacing short of the curve's end. The new points have kind
  // 1. Fewer than two points or samplesPerSegment <= 0: nothing changes;
  // n <= 0 leaves the spline empty. `closed` keeps its value.
  void resample(int n, int samplesPerSegment);
};

// The arc-length search of Spline::resample, exposed so that its resumption
// can be checked on its own.
//
// table holds steps + 1 non-decreasing entries (table[0] = 0). Returns the
// smallest j in from .. steps - 1 with table[j] <= f <= table[j + 1], or -1
// when there is none (only possible for a NaN f or a non-finite table).
//
// Resuming is exact: if j0 is the answer for f0 (searching from 0) and
// f0 <= f1, the answer for f1 searching from 0 is not below j0. Any j < j0
// with table[j] <= f1 <= table[j + 1] would have table[j] <= table[j0] <= f0
// <= f1 <= table[j + 1], so it would already have matched f0. Hence a search
// for f1 that starts at j0 returns exactly what a search from 0 returns,
// equal entries (repeated points) and rounded entries included.
int64_t findArcSpan(const float* table, int64_t steps, double f, int64_t from);
