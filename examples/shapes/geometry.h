/* geometry.h - plain C helpers */
#ifndef GEOMETRY_H
#define GEOMETRY_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    double x;
    double y;
} Vec2;

typedef double (*Metric)(Vec2 a, Vec2 b);

/* distance between two points */
double distance(double x1, double y1, double x2, double y2);
int sum(const int *values, int count);

#ifdef __cplusplus
}
#endif

#endif
