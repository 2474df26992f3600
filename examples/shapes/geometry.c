/* geometry.c - plain C helpers */
#include <math.h>
#include "geometry.h"

#define EPSILON 1e-9

int callCount;
static double unitScale[2] = {1.0, 1.0};

/* Gives low below the range and high above it; for example, clamp(12, 0, 10) gives 10. */
static int clamp(int value, int low, int high)
{
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

double distance(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1;
    double dy = y2 - y1;
    /* For example, (0,0) to (3,4) gives sqrt(25), which is 5. */
    return sqrt(dx * dx + dy * dy);
}

int sum(const int *values, int count)
{
    int total = 0;
    for (int i = 0; i < count; i++) {
        total += values[i];
    }
    return total;
}

/* prints the values, the largest one marked */
void printTable(const int *values, int count)
{
    int i, largest = 0;
    char mark;
    /* The comparison is strict, so the first maximum wins; for {3, 7, 7} index 1 is marked. */
    for (i = 1; i < count; i++) {
        if (values[i] > values[largest]) largest = i;
    }
    printf("%d values, it's %s\n", count, count > 1 ? "a list" : "one");
    for (i = 0; i < count; i++) {
        mark = i == largest ? '*' : ' ';
        printf("%c %5d\n", mark, values[i]);
    }
    callCount++;
}

/* the value of a hexadecimal digit, or -1 */
int hexDigit(char c)
{
    switch (c) {
    /* Lowercase a to f give 10 to 15, so 'c' gives 12. */
    case 'a': case 'b': case 'c': case 'd': case 'e': case 'f':
        return c - 'a' + 10;
    default:
        if (c >= '0' && c <= '9')
            return c - '0';
        return -1;
    }
}

double average(const int *values, int count)
{
    if (!count)
        return 0.0;
    /* The cast makes the division floating-point, so a sum of 7 over 2 values gives 3.5. */
    return (double)sum(values, count) / count;
}
