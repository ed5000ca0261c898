#include "Classes/Building/MPlane.h"

MPlane::MPlane(double x1, double y1, double h1, double x2, double y2, double h2, double x3, double y3, double h3)
{
    // Points are (x, height, y); each component in double, stored in single precision.
    const double ux = x2 - x1, uy = h2 - h1, uz = y2 - y1;
    const double vx = x3 - x1, vy = h3 - h1, vz = y3 - y1;
    normal.x = float(uy * vz - uz * vy);
    normal.y = float(uz * vx - ux * vz);
    normal.z = float(ux * vy - uy * vx);
    d = float(double(normal.x) * x1 + double(normal.y) * h1 + double(normal.z) * y1);
}
