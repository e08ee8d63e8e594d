// A console window of the program's own, as one started from Explorer
// has, closes, report and all, the moment the program ends: there,
// keep_own_window asks for Enter on standard error, in the teacher's
// language, and waits for it, or for the end of the input.  Anywhere else
// it does nothing: a terminal outlives the programs run in it.  Windows's
// is window_windows.cpp.
#ifndef WINDOW_H
#define WINDOW_H

#if defined(_WIN32)
void keep_own_window();
#else
inline void
keep_own_window()
{
}
#endif

#endif
