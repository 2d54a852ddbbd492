// cpp: -Iinclude_a -Iinclude_b
#ifdef __has_include
the_operator_counts_as_defined
#endif
#if __has_include("local.h")
quoted_beside_the_file
#endif
#if __has_include(<angle.h>) && __has_include(<only_b.h>)
angle_in_the_folders
#endif
#if __has_include(<local.h>)
angle_beside_the_file
#else
angle_in_the_folders_only
#endif
#if __has_include("no_such_header.h") || __has_include(<sub/none.h>)
missing
#elif defined(__has_include) && __has_include("sub/inner.h")
in_a_subfolder
#endif
#define HEADER "include_b/sibling.h"
#define ANGLE <only_b.h>
#if __has_include(HEADER) && __has_include(ANGLE)
through_macros
#endif
#if 0
#if __has_include(
#endif
#endif
