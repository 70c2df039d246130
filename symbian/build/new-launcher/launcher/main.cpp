// The host's entry of the launcher executable: the platform's process
// entry.
extern "C" int _E32Startup();

int main() { return _E32Startup(); }
