# The random-input run on the real main window. LANTERN_RANDOM_EVENTS sets the
# number of events (default 20000), LANTERN_RANDOM_SEED the seed, and
# LANTERN_RANDOM_TRACE=1 prints every event as it is sent.
lantern_test(test_random test_random.cpp)
