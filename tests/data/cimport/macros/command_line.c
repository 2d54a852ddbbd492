// cpp: -DBOARD=2 -DFLAG -DTWICE(x)=x+x -DEMPTY= -UGONE -DGONE=1 -DLATE=1 -ULATE
BOARD FLAG TWICE(3) [EMPTY] GONE LATE
#if BOARD == 2 && FLAG == 1 && !defined LATE && defined GONE
options_applied
#endif
