/* shapes.h - a small 2D shape library */
#pragma once

#define MAX_SHAPES 16
#define SHAPES_VERSION "1.2"
#define SHAPES_API

extern int shapeCount;
const int MAX_SIDES = 8;

/* The values are explicit and not consecutive: Red is 0, Green is 4 and Blue is 16. */
enum Color {
    Red,
    Green = 4,
    Blue = 0x10
};

struct Point {
    int x;
    int y;
};

/* Shape is abstract through the pure virtual area(), and its virtual destructor lets a delete
   through a Shape pointer run the derived destructor. */
class Shape {
public:
    Shape(Point origin, Color color);
    virtual ~Shape();

    virtual double area() const = 0;
    void moveBy(int dx, int dy);
    Color color() const;

protected:
    Point origin_;
    Color color_;
};

class Circle : public Shape {
public:
    Circle(Point center, int radius);
    double area() const override;

private:
    int radius_;
};

class Square : public Shape {
public:
    Square(Point corner, int side);
    /* The int product becomes a double, so side 3 gives 9.0. */
    double area() const override { return side_ * side_; }

private:
    int side_;
};
