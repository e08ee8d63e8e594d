// The dialogue: the two prompts, the count and the records read into the
// roster, what is said of the input on standard error, and the report.
// The stream-level functions let a test or a fuzz target drive the same
// code without starting a process.
#ifndef INPUT_OUTPUT_H
#define INPUT_OUTPUT_H

#include <cstdio>

#include "roster_main.h"
#include "text.h"

// Writes the count's prompt to out and reads the count from in, then, if
// it was read, writes the records' prompt and reads the records into s;
// sets Count to the number of records read whole.  Says on err what is
// wrong with the input, and what of it the roster's names become; returns
// false where the input was not read whole, and then Count covers the
// records before the bad one.  from says what in is: each prompt is sent
// on before a read of input that may wait for it.
bool read_roster(std::FILE *in, std::FILE *out, std::FILE *err, student *s,
    input_source from);

// After the report, takes what followed the records of the roster that
// read_roster last read, and names it on err: from a file or a pipe read
// whole, its first token after them, if there is one (from a pipe, as far
// as it comes at once: byte_arrives); at a terminal, what was typed ahead
// (take_typed_ahead), all of it, so that it never reaches the shell.
// Returns false on a read error, which it reports.
bool take_and_name_rest(std::FILE *err);

// Writes one report line for each of the first Count records of s.
void write_report(std::FILE *out, const student *s);

// read_roster on the standard streams.
bool new_student(student *s);

// write_report on standard output.
void output_student(const student *s);

// Flushes standard output; where a write to it failed along the way, says
// why on standard error and returns false.
bool flush_output_or_say_why();

#endif
