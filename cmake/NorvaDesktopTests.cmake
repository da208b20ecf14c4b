# The screen tests that also run on a real desktop (norva_desktop_tests in NorvaTests.cmake):
# the tests of leaving a record, of a refusal, and of typing into a time, date or number box.
# A test joins by its program and a gtest filter for its "Suite.Case" here; it reaches the
# screen through the shared helpers (platform/testing/userinput.h, shell/kit/testing,
# shell/maint/testing), which give real input and real boxes in that run. Tests that take
# many seconds offscreen (every screen of a family opened in turn) stay offscreen only.
norva_desktop_tests(norva_shell_kit_tests
  "FieldWidgetsTest.ADateTypedIntoItsBoxIsTheDateStoredOrRefusedNamingTheField"
  "FieldWidgetsTest.AKeyThatTypesNothingOnItsOwnLeavesWhatIsTypedAsItIs"
  "FieldWidgetsTest.EscInAControlGivesBackEveryFieldItsChangeSet"
  "FieldWidgetsTest.ATimeTypedIntoItsBoxIsTheTimeStoredOrRefusedShowingTheForm"
  "FieldWidgetsTest.ASpinBoxShowsTheNumberTypedPastItsRangeAsTheFieldHoldsIt"
  "FieldWidgetsTest.ABoxRefusedAsItIsLeftByAClickOnTheGridKeepsTheRecordOpen"
  "FieldWidgetsTest.ARefusedValueIsToldOnceWhileItsMessageBoxHasTheFocus"
  "FieldWidgetsTest.AValueTooLongForTheEditIsRefusedNamingTheField"
  "FieldWidgetsTest.TextAFieldCannotHoldIsRefusedSayingWhatTheFieldTakes"
  "FieldWidgetsTest.TextTypedIntoACancelledNewRecordIsDroppedWithIt"
  "FieldWidgetsTest.ATypedDropDownShowsWhatEachRecordHoldsAfterACancelledEdit"
  "DbGridTest.ACellValueItsColumnCannotHoldIsRefusedNamingIt"
  "DbGridTest.APriceTypedIntoACellIsTakenAsMeantOrRefusedInWords"
  "DbGridTest.ATimeCellTakesTheFormsItShowsAndRefusesOthersShowingTheForm"
  "DbGridTest.AValueTheMaskRefusesIsRefusedAloudWhenAnotherRowIsClicked"
  "DbGridTest.ReturnOnAValueThePictureCannotHoldLeavesItForThePostToRefuse"
  "FieldWidgetsTest.AfterABoxItsWindowIsActiveAgainAndItsControlTakesTheKeys"
  "FieldWidgetsTest.OneEscAfterARefusalGivesBackEveryFieldTheChoiceSet")
norva_desktop_tests(norva_family_sharp600_tests
  "Sharp600ScreensTest.AHaloOrLaloPast97IsOneBoxHoweverTheDepartmentIsLeft"
  "Sharp600ScreensTest.ADepartmentLeftAsItWasKeepsItsStampAndARefusalIsOneBox"
  "Sharp600ScreensTest.NineTaresTheTenthRefused"
  "Sharp600PluScreenTest.ACodeRefusedAsItsBoxIsLeftByAClickKeepsTheNewPluOpen"
  "Sharp600PluScreenTest.ACodeItsTypeCannotHoldIsRefusedInOneBoxByTheCheckMark"
  "Sharp600PluScreenTest.ARefusalPostedFromTheNavigatorNamesTheBoxAsShown"
  "Sharp600CustomerScreenTest.ACodeTheRegisterCannotHoldIsRefused"
  "Sharp600CustomerScreenTest.TheDatePickersAreCaptionedAndTakeTypedDates"
  "PeripheryScreenTest.*Refus*"
  "PeripheryScreenTest.EscInTheKeyTypeGivesBackWhatItsChoiceCleared"
  "Sharp600PluScreenTest.ALevel1PriceRefusedAsItsBoxIsLeftByAClickIsOneBox"
  "Sharp600PluScreenTest.ANewPlusDefaultNamesNameTheCodeItGets"
  "Sharp600ScreensTest.EveryTimeAndDateBoxTakesWhatAKeyboardTypes"
  "PluTableScreenTest.MixAndMatchRefusesAnAmountTheRegisterCannotHold"
  "Sharp600CustomerScreenTest.APlusPastTheAllocationLeavesTheCustomerEditOpen")
norva_desktop_tests(norva_family_sharp410_tests
  "PluScreensTest.APriceRefusedAsItsBoxIsLeftByAClickIsOneBoxOnThePluBeingEdited"
  "PluScreensTest.The420SecondRomRefusesACodeTooLongForItsType"
  "StoreScreenTest.ADroppedEditGivesTheBreakListBackAsStored"
  "KeyScreenTest.DirectKeysStopAt119AndRefuseWhatTheRegisterCannotHold"
  "*.EveryTimeAndDateBoxTakesWhatAKeyboardTypes")
norva_desktop_tests(norva_family_tec1595_tests
  "*.EveryTimeAndDateBoxTakesWhatAKeyboardTypes"
  "Tec1595ScreensTest.APlusRefusedOnTheFullGroupFileLeavesTheRowEditOpen")
norva_desktop_tests(norva_shell_setup_tests
  "SetupScreenTest.AnInactiveDateTypedIntoItsBoxIsTheDateStoredOrRefused"
  "MachineScreenTest.ARefusalLeftByAClickOnAnotherMachineIsOneBoxAndOneEscGivesBackTheStored"
  "MachineScreenTest.EscInABoxGivesBackTheStoredValue"
  "MachineScreenTest.LeavingTheProgramIdEditAsksAboutAChangeAndRefusesABlank"
  "MachineScreenTest.ABadAddressPostedWithTheCheckMarkIsRefusedInOneBox")
norva_desktop_tests(norva_family_sam4s7000_tests
  "Sam4sDeclaredScreensTest.AShiftsStartTypedIntoItsBoxIsTakenAsTypedOrRefusedShowingTheForm"
  "Sam4sDeclaredScreensTest.APeriodsStartIsTakenAsTypedOrRefusedShowingTheForm"
  "Sam4sDeclaredScreensTest.ASpinBoxShowsTheNumberItsPostIsRefusedFor"
  "Sam4sRefusalDialogsTest.ARefusalNamesTheFieldAsShownAndNoFile"
  "Sam4sRefusalDialogsTest.TheSSNRefusalDoesNotShowTheNumberTyped"
  "Sam4sWluScreenTest.APlusPastTheAllocationLeavesTheWluEditOpen"
  "*.EveryTimeAndDateBoxTakesWhatAKeyboardTypes")

# The refusal and Esc tests once more on a bare X server with no window manager, as a kiosk PC
# runs them: nobody but the program gives its window the focus back after a box.
norva_bare_desktop_tests(norva_shell_kit_tests
  "FieldWidgetsTest.AfterABoxItsWindowIsActiveAgainAndItsControlTakesTheKeys"
  "FieldWidgetsTest.ABoxRefusedAsItIsLeftByAClickOnTheGridKeepsTheRecordOpen"
  "FieldWidgetsTest.ARefusedValueIsToldOnceWhileItsMessageBoxHasTheFocus"
  "FieldWidgetsTest.EscInAControlGivesBackEveryFieldItsChangeSet"
  "FieldWidgetsTest.OneEscAfterARefusalGivesBackEveryFieldTheChoiceSet"
  "DbGridTest.AValueTheMaskRefusesIsRefusedAloudWhenAnotherRowIsClicked")
norva_bare_desktop_tests(norva_family_sharp600_tests
  "Sharp600PluScreenTest.ACodeRefusedAsItsBoxIsLeftByAClickKeepsTheNewPluOpen"
  "Sharp600PluScreenTest.ALevel1PriceRefusedAsItsBoxIsLeftByAClickIsOneBox"
  "PeripheryScreenTest.EscInTheKeyTypeGivesBackWhatItsChoiceCleared")
norva_bare_desktop_tests(norva_family_sharp410_tests
  "PluScreensTest.APriceRefusedAsItsBoxIsLeftByAClickIsOneBoxOnThePluBeingEdited")
norva_bare_desktop_tests(norva_family_sam4s7000_tests
  "Sam4sRefusalDialogsTest.ARefusalNamesTheFieldAsShownAndNoFile")
norva_bare_desktop_tests(norva_shell_setup_tests
  "MachineScreenTest.ARefusalLeftByAClickOnAnotherMachineIsOneBoxAndOneEscGivesBackTheStored")
