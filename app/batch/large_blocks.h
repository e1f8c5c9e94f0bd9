// Memory use of a run over many pictures.
#pragma once

// Every picture of a run needs the same few large blocks (the decoded
// picture, the source buffer, the result). Taking them from the heap and
// keeping them there between pictures, instead of mapping fresh memory for
// each and returning it afterwards, spares the system the page faults of
// tens of megabytes per picture: about a third of a run's processor time.
void KeepLargeBlocksBetweenPictures();
