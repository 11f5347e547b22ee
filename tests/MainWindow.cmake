# The main window, the life of a game and the attract mode, on the real widgets.
lantern_test(test_mainwindow test_mainwindow.cpp)
lantern_test(test_lifecycle test_lifecycle.cpp)
lantern_test(test_attract test_attract.cpp)
