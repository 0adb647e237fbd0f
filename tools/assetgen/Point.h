#pragma once

/// A position in sprite pixels from the centre, y up.
struct Point {
    double x = 0, y = 0;
};
