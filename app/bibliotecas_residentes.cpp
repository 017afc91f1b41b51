// Linked into the game only under the sanitizers (app/CMakeLists.txt). A library unloaded before the leak check at the
// process's end takes with it the data that still points to its allocations: those then read as leaks from an unknown
// module, which no suppression can name. Every library stays loaded to the end instead, its allocations reachable.
extern "C" int dlclose(void*)
{
    return 0;
}
