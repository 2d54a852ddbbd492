/*
 * Defines LOCAL and leaves one marker line, however often included.
 */
#ifndef LOCAL_H
#define LOCAL_H
#define LOCAL local_beside
local_h_body
#endif
