// What the three stages share of the roster: its capacity, the count of
// records in use, and the record.
#ifndef ROSTER_MAIN_H
#define ROSTER_MAIN_H

#include <limits>

// Counts, student numbers and marks are 32-bit ints.
static_assert(std::numeric_limits<int>::digits == 31, "int must be 32 bits");

// How many records the roster holds.
inline constexpr int Maxsize = 50;

// How many records are in use: set once by new_student, to the records
// read whole (0 where the count asks for none), and read by the later
// stages, which visit records 0 to Count - 1.
inline int Count = 0;

struct student {
	int num;
	char name[10]; // at most 9 bytes, then a zero byte
	int computer;
	int math;
	int english;
	double avg;
};

#endif
