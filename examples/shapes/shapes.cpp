/*
 * Implements the shape classes. Shape stores the origin and color, Circle and Square fix their
 * color in their constructors, and totalArea adds area() over an array from the last element back
 * to the first, through virtual calls.
 */
#include "shapes.h"

Shape::Shape(Point origin, Color color) : origin_(origin), color_(color) {}

Shape::~Shape() {}

void Shape::moveBy(int dx, int dy) {
    origin_.x += dx;
    origin_.y += dy;
}

Color Shape::color() const {
    return color_;
}

Circle::Circle(Point center, int radius) : Shape(center, Red), radius_(radius) {}

double Circle::area() const {
    return 3.14159 * radius_ * radius_;
}

Square::Square(Point corner, int side) : Shape(corner, Blue), side_(side) {}

double totalArea(Shape **shapes, int count) {
    double total = 0;
    while (count-- > 0) {
        total += shapes[count]->area();
    }
    return total;
}
