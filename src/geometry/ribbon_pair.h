#pragma once
#include <vector>

#include "geometry/spline.h"
#include "geometry/vector.h"

// A ribbon band: the two edge curves it is drawn between. After either
// builder both edges are open and hold exactly 200 control points spaced
// evenly by arc length, so both are evaluated at the same parameter 0 .. 200.
//
// Both builders sample the centre curve at u = 0, 0.01, ... 0.99 of its
// parameter range and offset it sideways, perpendicular to the curve and to
// the z axis, by a width that swells as sin^2(pi * u): zero at the start, full
// in the middle. Both set the centre curve open as their first step and
// discard whatever the edges held, so a ribbon can be rebuilt any number of
// times (the show rebuilds eight of them every frame).
struct RibbonPair {
  Spline first;
  Spline second;

  // first and second run on opposite sides of the centre, each at its own
  // width: w * ((sin(u * frequency) + 1) * amplitude + 1), the sine argument in
  // radians without a factor pi. Resampled with 2 chords per parameter unit.
  void buildAroundCentre(Spline& centreCurve, const double& amplitudeA, const double& frequencyA,
                         const double& amplitudeB, const double& frequencyB);

  // first: the path pathPoints[firstIndex .. lastIndex - 1] taken as 200
  // points (indices trunc(i * 0.005 * (lastIndex - firstIndex) + firstIndex),
  // repeating or skipping points as needed). second: the centre offset by the
  // swelling width, pulled back towards the path point at the same fraction
  // of its range by 1 - (1 - 0.8 * sin^4(pi * u * frequency)) * w, so it lies
  // on the path at the ends and swings out from it in beats in the middle.
  // Both resampled with 4 chords per parameter unit.
  // Callers keep 0 <= firstIndex < lastIndex <= pathPoints.size(); an index
  // outside the list is limited to it, and an empty list gives an empty path.
  void buildAlongPath(Spline& centreCurve, const std::vector<Vector>& pathPoints, int firstIndex,
                      int lastIndex, const double& amplitude, const double& frequency);
};
