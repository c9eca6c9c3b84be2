#pragma once
// The heap allocations of a benchmark: a program built with heap_count.cpp counts every operator new.

// How many heap allocations (operator new) the program has made so far.
long HeapAllocations();
