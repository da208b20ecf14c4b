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
  "FieldWidgetsTest.WhatAScreenRefusesAsItsBoxIsLeftItsPostAndPageTabsRefuseToo"
  "FieldWidgetsTest.ACellOfAGridInsideTheFormIsTakenOrDroppedWithTheRecord"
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
  "DbGridTest.ReturnOnAValueThePictureCannotHoldLeavesItForThePostToRefuse")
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
  "PeripheryScreenTest.EscInTheKeyTypeAfterLeavingItGivesBackWhatItsChoiceCleared"
  "Sharp600PluScreenTest.ALevel1PriceRefusedAsItsBoxIsLeftByAClickIsOneBox"
  "Sharp600PluScreenTest.ANewPlusDefaultNamesNameTheCodeItGets"
  "Sharp600ScreensTest.EveryTimeAndDateBoxTakesWhatAKeyboardTypes"
  "PluTableScreenTest.MixAndMatchRefusesAnAmountTheRegisterCannotHold")
norva_desktop_tests(norva_family_sharp410_tests
  "PluScreensTest.APriceRefusedAsItsBoxIsLeftByAClickIsOneBoxOnThePluBeingEdited"
  "PluScreensTest.The420SecondRomRefusesACodeTooLongForItsType"
  "StoreScreenTest.ADroppedEditGivesTheBreakListBackAsStored"
  "StoreScreenTest.ABreakTypedWithoutEnterIsTakenOrRefusedByThePost"
  "PluScreensTest.A420CodeRefusedAsItsBoxIsLeftIsRefusedByTheNextCheckMarkToo"
  "PluScreensTest.APageTabClickedOnARefusedPriceTurnsNoPage"
  "*.EveryTimeAndDateBoxTakesWhatAKeyboardTypes")
norva_desktop_tests(norva_family_tec1595_tests
  "*.EveryTimeAndDateBoxTakesWhatAKeyboardTypes")
norva_desktop_tests(norva_shell_setup_tests
  "SetupScreenTest.AnInactiveDateTypedIntoItsBoxIsTheDateStoredOrRefused"
  "SetupScreenTest.AnExistingUsersEmployeeIdEmptiedIsRefusedHoweverItIsLeft")
norva_desktop_tests(norva_family_sam4s7000_tests
  "Sam4sDeclaredScreensTest.AShiftsStartTypedIntoItsBoxIsTakenAsTypedOrRefusedShowingTheForm"
  "Sam4sDeclaredScreensTest.APeriodsStartIsTakenAsTypedOrRefusedShowingTheForm"
  "Sam4sDeclaredScreensTest.ASpinBoxShowsTheNumberItsPostIsRefusedFor"
  "Sam4sRefusalDialogsTest.ARefusalNamesTheFieldAsShownAndNoFile"
  "Sam4sRefusalDialogsTest.TheSSNRefusalDoesNotShowTheNumberTyped"
  "*.EveryTimeAndDateBoxTakesWhatAKeyboardTypes")
