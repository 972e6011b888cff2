/*
 * Declares the test classes run by shell_test_main.cpp, which creates one of each by name.
 * Q_OBJECT lets moc list each class's private slots, and QTest::qExec runs those slots as test
 * functions in declaration order. A slot ending in _data supplies the rows for the slot of the
 * same name without the suffix.
 */
#pragma once
// The test classes of the window program.
#include <QObject>

class CommandLineTest : public QObject {
  Q_OBJECT
 private slots:
  // Supplies the rows that readsTheCommandLine runs once each.
  void readsTheCommandLine_data();
  void readsTheCommandLine();
  void opensTheCommandLineProjectOrTheRememberedOne();
  void missingCommandLineProjectShowsBothBoxes();
  void lazarusProjectFromTheCommandLineIsRemembered();
  void versionSwitchPicksTheStartVersion();
};

class OptionsTest : public QObject {
  Q_OBJECT
 private slots:
  void eachClickWritesExactlyItsKeys();
  void copiesFollowEachOther();
  void generateClearsTheOptionsItExcludes();
  void settingsWrittenOnCloseInOrder();
  void settingsReadAtCreation();
  void tabTypesSwitchTheFields();
  void multipleProjectsWindowShownOnceOnChangeToOn();
  void noOnlineWindowChangesTheActivationCaptions();
  void unhandledOnlyReachesThePostMortemRun();
};

class LogWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void modelPassesTheModelTester();
  void buttonsFollowTheRun();
  void copyPutsEachLineWithCrLf();
  void linesFromAnotherThreadArriveInOrder();
};

class ExclusionTest : public QObject {
  Q_OBJECT
 private slots:
  void projectDirectoryNeverListed();
  void excludeAndRemoveMoveEntries();
  void saveAsksToCleanAfterAdding();
  void dialogModelsPassTheModelTester();
};

class LanguageTest : public QObject {
  Q_OBJECT
 private slots:
  // One row per language file; everyLanguageFileHasEveryKey checks each.
  void everyLanguageFileHasEveryKey_data();
  void everyLanguageFileHasEveryKey();
  void germanLeavesNoEnglishText();
  void englishAfterGermanRestoresTheTexts();
  void missingLanguageFileKeepsEnglish();
};

class BadInputTest : public QObject {
  Q_OBJECT
 private slots:
  void corruptSettingsFileGivesDefaults();
  void corruptLanguageFileKeepsEnglish();
  void projectPathThatDoesNotExist();
  void readOnlyProjectDirectory();
  void writeProtectedUnitLeftAlone();
  void projectHeldByAnotherRunNamesTheHolder();
};

// Defined in road_test.cpp, with whole profiling rounds on the demo and Lazarus examples.
class RoadTest : public QObject {
  Q_OBJECT
 private slots:
  void wholeRoadThroughTheWindow();
  void abortLeavesEveryFileWhole();
  void lazarusProjectThroughTheWindow();
};

// Defined in speed_index_test.cpp.
class SpeedIndexTest : public QObject {
  Q_OBJECT
 private slots:
  void toolWritesTheIndex();
  void missingToolDisablesEmulation();
};

class InstanceTest : public QObject {
  Q_OBJECT
 private slots:
  void secondStartAndSendReachTheFirst();
  void headingWarningEndsWithExitCodeOne();
  void staleSocketDoesNotBlock();
};

class ActFormTest : public QObject {
  Q_OBJECT
 private slots:
  void treeFillsUnitsOnExpanding();
  void addRemoveAndSaveWriteOnlyTheMarks();
  void closingAsksUnlessSaved();
  void addStopsAtThirtyTwoAndManyMarksAllShow();
  void corruptOrReadOnlyListStaysIntact();
  void mainWindowHidesWhileTheEditorIsShown();
  void chosenMethodsSwitchMeasurementOn();
};

class FreePascalWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void buildModeChoiceReachesReadAndRun();
  void commandLineChoosesTheBuildMode();
  void delphiOnlyControlsStepAside();
  void fpcAskedOncePerCompiler();
  void hangingFpcDoesNotHoldTheWindow();
};

class BuildChangeTest : public QObject {
  Q_OBJECT
 private slots:
  // Each _data slot here feeds the slot declared right after it.
  void configurationChangeWarns_data();
  void configurationChangeWarns();
  void warnedOnceAndNeverOnTheViewTab();
  void buildModeChangeWarns_data();
  void buildModeChangeWarns();
  void profileSymbolOfTheBuildMode_data();
  void profileSymbolOfTheBuildMode();
};
