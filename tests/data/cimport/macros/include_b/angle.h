/* Gives ANGLE a value that tells which search folder was used. */
#define ANGLE angle_from_b
