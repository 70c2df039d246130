// Platform error codes.
#ifndef E32ERR_H
#define E32ERR_H

// Every error code is negative, so a function can return either a non-negative result (an index
// from Find, the byte total of ReadAll) or one of these codes.
const int KErrNone = 0;
// Find and FindInOrder of the arrays answer this when no entry matches.
const int KErrNotFound = -1;
const int KErrGeneral = -2;
// A request the fuzz session still holds completes with this when the session is destroyed.
const int KErrCancel = -3;
// The arrays answer or leave with this, left unchanged, when their block cannot grow.
const int KErrNoMemory = -4;
// The fuzz server's NewSessionL leaves with this for a client whose major version is not 1.
const int KErrNotSupported = -5;
// Math's functions answer this, with NaN, for an argument outside their domain.
const int KErrArgument = -6;
const int KErrTotalLossOfPrecision = -7;
const int KErrBadHandle = -8;
const int KErrOverflow = -9;
const int KErrUnderflow = -10;
// InsertInOrder answers this, inserting nothing, when an equal entry is already there.
const int KErrAlreadyExists = -11;
const int KErrPathNotFound = -12;
const int KErrDied = -13;
const int KErrInUse = -14;
const int KErrServerTerminated = -15;
const int KErrServerBusy = -16;
const int KErrCompletion = -17;
const int KErrNotReady = -18;
const int KErrUnknown = -19;
const int KErrCorrupt = -20;
const int KErrAccessDenied = -21;
const int KErrLocked = -22;
const int KErrWrite = -23;
const int KErrDisMounted = -24;
const int KErrEof = -25;
const int KErrDiskFull = -26;
const int KErrBadDriver = -27;
const int KErrBadName = -28;
const int KErrCommsLineFail = -29;
const int KErrCommsFrame = -30;
const int KErrCommsOverrun = -31;
const int KErrCommsParity = -32;
const int KErrTimedOut = -33;
const int KErrCouldNotConnect = -34;
const int KErrCouldNotDisconnect = -35;
const int KErrDisconnected = -36;
const int KErrBadLibraryEntryPoint = -37;
const int KErrBadDescriptor = -38;
const int KErrAbort = -39;
const int KErrTooBig = -40;
const int KErrDivideByZero = -41;
const int KErrBadPower = -42;
const int KErrDirFull = -43;
const int KErrHardwareNotAvailable = -44;
const int KErrSessionClosed = -45;
const int KErrPermissionDenied = -46;

#endif
