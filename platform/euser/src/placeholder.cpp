// Replaced as the library's sources arrive.
