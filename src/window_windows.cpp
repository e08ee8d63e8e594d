// The question before a console window of the program's own closes.
#include "window.h"

#include "language.h"
#include "said.h"
#include "text.h"

void
keep_own_window()
{
	if (!in_own_window())
		return;
	text_line l;
	add_in_her_language(&l, said::close_window);
	add(&l, "\n");
	write_line(stderr, l);
	wait_for_enter();
}
