/* The ARM MPS2 board with the AN385 image (Cortex-M3), as QEMU's mps2-an385
   has it: code and constants in the memory at 0, which stands for the flash,
   variables in the RAM at 0x20000000. newlib's semihosting start-up clears
   .bss and runs main; the program is loaded as it lies, so .data is loaded
   into the RAM directly and nothing copies it. */
MEMORY
{
    FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 4M
    RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 4M
}

ENTRY(_start)
__stack_top = ORIGIN(RAM) + LENGTH(RAM);

SECTIONS
{
    /* The vector table: the first stack pointer, then the reset handler
       (a Thumb address). */
    .vectors : { LONG(__stack_top) LONG(_start | 1) } > FLASH
    .text : { *(.text*) KEEP(*(.init)) KEEP(*(.fini)) } > FLASH
    .rodata : { *(.rodata*) } > FLASH
    .ARM.exidx : { *(.ARM.exidx*) } > FLASH
    .init_array : {
        PROVIDE_HIDDEN(__init_array_start = .);
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        PROVIDE_HIDDEN(__init_array_end = .);
    } > FLASH
    .fini_array : {
        PROVIDE_HIDDEN(__fini_array_start = .);
        KEEP(*(.fini_array))
        PROVIDE_HIDDEN(__fini_array_end = .);
    } > FLASH
    .data : { *(.data*) } > RAM
    .bss : { __bss_start__ = .; *(.bss*) *(COMMON) __bss_end__ = .; } > RAM
    end = .;
    __end__ = .;
}
