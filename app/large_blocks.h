// Memory use of a program that renders picture after picture: the window
// and kelvane-batch.
#pragma once

// Every picture needs the same few large blocks (the decoded picture, the
// source buffer, the result). Taking them from the heap and keeping them
// there between pictures, instead of mapping fresh memory for each and
// returning it afterwards, spares the system the page faults of tens of
// megabytes per picture: about a third of a batch run's processor time, and
// of an option change in the window. The program keeps the memory of its
// largest pictures until it ends.
// All threads share one heap, so that blocks a picture freed on one thread
// serve the next picture on any other, rather than each thread keeping the
// largest blocks it ever needed: pictures rendered side by side then hold
// the memory they use together, not each thread's own peak on top of it.
void KeepLargeBlocksBetweenPictures();
