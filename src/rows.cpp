// The rows of a roster: what the lines of its records say of them.
#include "rows.h"

namespace {

bool
runs_on(const record_lines &r)
{
	return r.last > r.first;
}

} // namespace

bool
before_in_doubt(const record_lines &before, const record_lines &stopped,
    bool at_a_cell)
{
	return at_a_cell && runs_on(before) && stopped.first == before.last;
}

bool
last_may_be_short(int n, const record_lines &last, const record_lines &before)
{
	return runs_on(last) && (n == 1 || !runs_on(before));
}

bool
is_row(const record_lines &last, const record_lines &before)
{
	return !runs_on(last) && before.last < last.first;
}

row_cause
likely_cause(const row_error &e)
{
	using in = row_error::in;
	if (!e.word)
		return row_cause::none;
	if (e.field == in::count)
		return e.more_on_line && !e.found_has_digit ?
		    row_cause::header_row :
		    row_cause::none;
	if (e.field == in::number && e.student == 1)
		return e.line == e.count_line ? row_cause::count_line_missing :
						row_cause::header_row;
	if (e.field != in::computer)
		return row_cause::none;
	// The name is what the column after the last took: a student number
	// that stands in the middle of the line after a whole record is that
	// column's, a total; one that starts its line is a row number's.
	if (e.name_is_number)
		return e.student > 1 && e.record.first == e.before.last ?
		    row_cause::extra_column_after :
		    row_cause::extra_column_before;
	if (e.name_glued)
		return row_cause::glued_to_number;
	// A word of Latin letters where a mark is due is most likely the
	// name's next (Li Ming); another (x, 缺考) may stand for a mark.
	return e.found_is_letters ? row_cause::name_with_blank :
				    row_cause::none;
}
