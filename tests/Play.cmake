# Play on the real widgets: the move rules, dragging and double-clicks,
# automatic goal-in, and a whole game won with the pointer.
lantern_test(test_rules test_rules.cpp)
lantern_test(test_drag test_drag.cpp)
lantern_test(test_autogoal test_autogoal.cpp)
lantern_test(test_wholegame test_wholegame.cpp)
