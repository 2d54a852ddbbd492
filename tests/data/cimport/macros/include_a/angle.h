/*
 * Defines ANGLE and leaves one marker line, once per translation unit.
 */
#if !defined ANGLE_H
#define ANGLE_H
#define ANGLE angle_from_a
angle_h_body
#endif
