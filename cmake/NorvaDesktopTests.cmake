# The screen tests that also run on a real desktop (norva_desktop_tests in NorvaTests.cmake):
# every test of leaving a record, of a refusal, and of typing into a time, date or number box.
# A test joins by its program and a gtest filter for its "Suite.Case" here; it reaches the
# screen through the shared helpers (platform/testing/userinput.h, shell/kit/testing,
# shell/maint/testing), which give real input and real boxes in that run.
norva_desktop_tests(norva_family_sharp600_tests
  "Sharp600ScreensTest.AHaloOrLaloPast97IsOneBoxHoweverTheDepartmentIsLeft")
norva_desktop_tests(norva_family_sam4s7000_tests
  "Sam4sDeclaredScreensTest.AShiftsStartTypedIntoItsBoxIsTakenAsTypedOrRefusedShowingTheForm")
