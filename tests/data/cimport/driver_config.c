/* A display driver built only when it is configured. */
#include "driver_config_local.h"

#ifdef CONFIG_DRIVER_SEG14
static const unsigned char driver_font[][3] = {
    { 'H', 0x00, 0xF6 },
    { 'I', 0x12, 0x09 },
};
#endif

static int driver_probe(void) { return 0; }
