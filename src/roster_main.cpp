#include <cstdlib>

#include "computing.h"
#include "input_output.h"
#include "roster_main.h"
#include "text.h"
#include "window.h"

// roster: asks how many students there are, reads a number, a name and
// three marks (computer, math, English) for each from standard input, and
// prints one tab-separated line per student with the average of the three
// marks to two decimals.  Bad input is reported on standard error, and
// so, after the report, is what follows the records; the exit status is 0
// only when the input was read whole and the report and every message
// were written.  In a console window of its own, which would close with
// the report, it waits for Enter before it ends.
int
main()
{
	student students[Maxsize];

	const bool read_whole = new_student(students);
	average(students);
	output_student(students);
	const bool written = flush_output_or_say_why();
	const bool rest_read = take_and_name_rest(stderr);
	// Standard error is written as each message is: nothing waits in it,
	// and a message that did not reach it is only the exit status's to say.
	const bool said = write_error_of(stderr) == 0;
	keep_own_window();
	return read_whole && written && rest_read && said ? EXIT_SUCCESS :
							    EXIT_FAILURE;
}
