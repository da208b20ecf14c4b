#pragma once
// The columns of the engine's own tables (machines, polls, the queue and the calendar), each
// a constant made from its declaration, so that a misspelt column fails the build:
//   machines.value(MachineColumns::ProgramId.name())
// Each namespace's kLayout gives the table's definitions (kLayout.fieldDefs()).
#include "engine/recordlayout.h"

#include <array>

namespace enginecolumns {
template <size_t A, size_t B>
constexpr std::array<FieldSpec, A + B> join(const std::array<FieldSpec, A>& a, const std::array<FieldSpec, B>& b)
{
    std::array<FieldSpec, A + B> all{};
    for (size_t i = 0; i < A; ++i)
        all[i] = a[i];
    for (size_t i = 0; i < B; ++i)
        all[A + i] = b[i];
    return all;
}
}  // namespace enginecolumns

// A column named as its constant.
#define NORVA_COLUMN(Name, Type, ...) inline constexpr FieldSpec Name = field::PcOnly(#Name, FieldType::Type, ##__VA_ARGS__)
#define NORVA_KEY_COLUMN(Name, Type, ...) inline constexpr FieldSpec Name = field::PcOnly(#Name, FieldType::Type, ##__VA_ARGS__).key()

namespace MachineColumns {   // "Machine"
NORVA_COLUMN(MachineId, String, 30);
NORVA_COLUMN(StoreNumber, Integer);
NORVA_COLUMN(MachineNumber, Integer);
NORVA_COLUMN(ProgramId, String, 16);
NORVA_COLUMN(Mfg, Integer);
NORVA_COLUMN(Model, Integer);
inline constexpr FieldSpec RomVersion = field::PcOnly("ROM Version", FieldType::Integer);
NORVA_COLUMN(EcrClass, String, 20);
NORVA_COLUMN(Phone, String, 30);
NORVA_COLUMN(CommType, Integer);
NORVA_COLUMN(CommPort, String, 35);
NORVA_COLUMN(SwitchType, String, 32);
NORVA_COLUMN(SwitchNumber, Integer);
NORVA_COLUMN(BaudRate, Integer);
NORVA_COLUMN(PCAddress, String, 15);
NORVA_COLUMN(RegAddress, String, 15);
NORVA_COLUMN(GatewayAddress, String, 15);
NORVA_COLUMN(NumberSatellites, Integer);
inline constexpr FieldSpec kFields[] = {MachineId, StoreNumber, MachineNumber, ProgramId, Mfg, Model,
                                        RomVersion, EcrClass, Phone, CommType, CommPort, SwitchType,
                                        SwitchNumber, BaudRate, PCAddress, RegAddress, GatewayAddress,
                                        NumberSatellites};
inline constexpr IndexSpec kIndexes[] = {{"", "MachineId", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace MachineColumns

namespace MachinePrgsColumns {   // "MachinePrgs"
NORVA_COLUMN(MachineId, String, 30);
NORVA_COLUMN(PrgName, String, 30);
NORVA_COLUMN(PrgId, String, 16);
NORVA_COLUMN(LastSent, DateTime);
NORVA_COLUMN(LastSaved, DateTime);
// Rows of the file's table deleted on the PC since the file last went to the register whole
// (or came from it): a changes-only send leaves them on the register.
NORVA_COLUMN(DeletedSinceSent, Integer);
inline constexpr FieldSpec kFields[] = {MachineId, PrgName, PrgId, LastSent, LastSaved, DeletedSinceSent};
inline constexpr IndexSpec kIndexes[] = {{"", "MachineId;PrgName", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace MachinePrgsColumns

namespace AllPollsColumns {   // "AllPolls", one row per stored poll
NORVA_COLUMN(PollId, AutoInc);
// Wide enough for the longest report class name ("tEcrRptSam4s7000TimePeriodTakeOut" is 33):
// the browser finds a poll's report and table by it, so a cut name could never be opened.
// An older, narrower file is widened when it is opened, its rows kept.
NORVA_COLUMN(EcrRptClass, String, 40);
NORVA_COLUMN(ReportName, String, 24);
NORVA_COLUMN(EcrClass, String, 24);
NORVA_COLUMN(PollDate, DateTime);
NORVA_COLUMN(EcrDate, DateTime);
NORVA_COLUMN(FromDate, DateTime);
NORVA_COLUMN(ToDate, DateTime);
NORVA_COLUMN(PollType, String, 1);
NORVA_COLUMN(PollArea, Integer);
NORVA_COLUMN(MachineId, String, 30);
NORVA_COLUMN(MachineNumber, Integer);
NORVA_COLUMN(StoreNumber, Integer);
NORVA_COLUMN(ZCounter, Integer);
NORVA_COLUMN(DataType, String, 24);
NORVA_COLUMN(ROM, Integer);
NORVA_COLUMN(Info1, Integer);
NORVA_COLUMN(Info2, Integer);
NORVA_COLUMN(Info3, Integer);
NORVA_COLUMN(Info4, Integer);
NORVA_COLUMN(Info5, Integer);
NORVA_COLUMN(Data1, String, 32);
NORVA_COLUMN(Data2, String, 32);
NORVA_COLUMN(Data3, String, 32);
inline constexpr FieldSpec kFields[] = {PollId, EcrRptClass, ReportName, EcrClass, PollDate, EcrDate, FromDate,
                                        ToDate, PollType, PollArea, MachineId, MachineNumber, StoreNumber,
                                        ZCounter, DataType, ROM, Info1, Info2, Info3, Info4, Info5, Data1, Data2,
                                        Data3};
// The poll browser lists the newest poll first and opens on it without reading the rest,
// and a consolidation finds the polls of a date range without reading years of others.
inline constexpr IndexSpec kIndexes[] = {{"", "PollId", IndexOption::Primary},
                                         {"Newest", "PollId", IndexOption::Descending},
                                         {"ByPollDate", "PollDate", {}}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace AllPollsColumns

namespace PollOptionColumns {   // a job's poll options, kept by the queue's and the scripts' items
NORVA_COLUMN(AutoExport, Boolean);
NORVA_COLUMN(AutoPrint, Boolean);
NORVA_COLUMN(ExportAction, Integer);
NORVA_COLUMN(ExportFileName, String, 150);
NORVA_COLUMN(AreaToPoll, Integer);
NORVA_COLUMN(PrintType, Integer);
NORVA_COLUMN(FromRegister, Integer);
NORVA_COLUMN(ToRegister, Integer);
NORVA_COLUMN(Mode, Integer);
NORVA_COLUMN(RetrievalType, Integer);
NORVA_COLUMN(CustomType, Integer);
NORVA_COLUMN(CustomFrom, Integer);
NORVA_COLUMN(CustomTo, Integer);
NORVA_COLUMN(ZOptionsType, Integer);
NORVA_COLUMN(RegisterType, Integer);
NORVA_COLUMN(ConsolidateOpts, String, 32);
NORVA_COLUMN(ConsolidateType, Integer);
NORVA_COLUMN(Floating, Integer);
NORVA_COLUMN(FloatingOpts, String, 99);
inline constexpr std::array<FieldSpec, 19> kFields = {
    AutoExport,   AutoPrint,  ExportAction, ExportFileName, AreaToPoll,   PrintType,       FromRegister,
    ToRegister,   Mode,       RetrievalType, CustomType,    CustomFrom,   CustomTo,        ZOptionsType,
    RegisterType, ConsolidateOpts, ConsolidateType, Floating, FloatingOpts};
}  // namespace PollOptionColumns

namespace PendingColumns {   // "Pending": the queue's jobs
NORVA_COLUMN(PendingNumber, Integer);
NORVA_COLUMN(MachineId, String, 30);
NORVA_COLUMN(StoreNumber, Integer);
NORVA_COLUMN(StartTime, DateTime);
NORVA_COLUMN(EndTime, DateTime);
NORVA_COLUMN(CurrentStatus, Integer);
NORVA_COLUMN(FinalStatus, Integer);
NORVA_COLUMN(CommLog, Memo);
inline constexpr FieldSpec kFields[] = {PendingNumber, MachineId, StoreNumber, StartTime,
                                        EndTime,       CurrentStatus, FinalStatus, CommLog};
inline constexpr IndexSpec kIndexes[] = {{"", "PendingNumber", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace PendingColumns

namespace PendingItemsColumns {   // "PendingItems": the steps of a queued job
NORVA_COLUMN(PendingNumber, Integer);
NORVA_COLUMN(PriorityNumber, Integer);
NORVA_COLUMN(ClassNumber, Integer);
NORVA_COLUMN(ActionType, Integer);
NORVA_COLUMN(StartTime, DateTime);
NORVA_COLUMN(EndTime, DateTime);
NORVA_COLUMN(CurrentStatus, Integer);
NORVA_COLUMN(FinalStatus, Integer);
inline constexpr auto kFields = enginecolumns::join(
    std::array<FieldSpec, 8>{PendingNumber, PriorityNumber, ClassNumber, ActionType, StartTime, EndTime,
                             CurrentStatus, FinalStatus},
    PollOptionColumns::kFields);
inline constexpr IndexSpec kIndexes[] = {{"", "PendingNumber;PriorityNumber;ClassNumber", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace PendingItemsColumns

namespace HistoryColumns {   // "History": finished jobs
NORVA_COLUMN(HistoryId, Integer);
NORVA_COLUMN(MachineId, String, 30);
NORVA_COLUMN(StoreNumber, Integer);
NORVA_COLUMN(StartTime, DateTime);
NORVA_COLUMN(EndTime, DateTime);
NORVA_COLUMN(Status, Integer);
NORVA_COLUMN(CommLog, Memo);
inline constexpr FieldSpec kFields[] = {HistoryId, MachineId, StoreNumber, StartTime, EndTime, Status, CommLog};
inline constexpr IndexSpec kIndexes[] = {{"", "HistoryId", IndexOption::Primary},
                                         {"ndxDate", "StartTime", IndexOption::Descending | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace HistoryColumns

namespace HistoryItemsColumns {   // "HistoryItems"
NORVA_COLUMN(HistoryId, Integer);
NORVA_COLUMN(ItemId, Integer);
NORVA_COLUMN(ClassNumber, Integer);
NORVA_COLUMN(ActionType, Integer);
NORVA_COLUMN(StartTime, DateTime);
NORVA_COLUMN(EndTime, DateTime);
NORVA_COLUMN(Status, Integer);
inline constexpr FieldSpec kFields[] = {HistoryId, ItemId, ClassNumber, ActionType, StartTime, EndTime, Status};
inline constexpr IndexSpec kIndexes[] = {{"", "HistoryId;ItemId;ClassNumber", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace HistoryItemsColumns

namespace ScriptColumns {   // "Script": stored job lists of the scheduler
NORVA_KEY_COLUMN(ScriptId, String, 30);
NORVA_COLUMN(MachineId, String, 30);
NORVA_COLUMN(MFG, Integer);
NORVA_COLUMN(Model, Integer);
NORVA_COLUMN(RomVersion, Integer);
inline constexpr FieldSpec kFields[] = {ScriptId, MachineId, MFG, Model, RomVersion};
inline constexpr IndexSpec kIndexes[] = {{"", "ScriptId", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace ScriptColumns

namespace ScriptItemsColumns {   // "ScriptItems"
NORVA_COLUMN(ScriptId, String, 30);
NORVA_COLUMN(ScriptItemId, Integer);
NORVA_COLUMN(ActionType, Integer);
NORVA_COLUMN(ActionName, String, 30);
NORVA_COLUMN(ClassNumber, Integer);
inline constexpr auto kFields = enginecolumns::join(
    std::array<FieldSpec, 5>{ScriptId, ScriptItemId, ActionType, ActionName, ClassNumber}, PollOptionColumns::kFields);
inline constexpr IndexSpec kIndexes[] = {{"", "ScriptId;ScriptItemId", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace ScriptItemsColumns

namespace ScheduleColumns {   // "Schedule"
NORVA_KEY_COLUMN(ScheduleId, Integer);
NORVA_KEY_COLUMN(Description, String, 30);
inline constexpr FieldSpec kFields[] = {ScheduleId, Description};
inline constexpr IndexSpec kIndexes[] = {{"", "ScheduleId", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace ScheduleColumns

namespace ScheduleItemsColumns {   // "ScheduleItems"
NORVA_COLUMN(ScheduleId, Integer);
NORVA_COLUMN(ScheduleItemsId, Integer);
NORVA_COLUMN(MachineId, String, 30);
NORVA_COLUMN(ScriptId, String, 30);
NORVA_COLUMN(TimeToPoll, Time);
inline constexpr FieldSpec kFields[] = {ScheduleId, ScheduleItemsId, MachineId, ScriptId, TimeToPoll};
inline constexpr IndexSpec kIndexes[] = {{"", "ScheduleId;ScheduleItemsId", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace ScheduleItemsColumns

namespace CalendarColumns {   // "Calendar": the calendar's sets
NORVA_KEY_COLUMN(SetId, Integer);
NORVA_COLUMN(StartDate, DateTime);
NORVA_COLUMN(EndDate, DateTime);
NORVA_COLUMN(Frequency, Integer);
NORVA_COLUMN(ScheduleBy, Integer);
NORVA_COLUMN(RunOn, Integer);
NORVA_COLUMN(DaysToRun, String, 7);
NORVA_COLUMN(SetColor, Float);
inline constexpr FieldSpec kFields[] = {SetId, StartDate, EndDate, Frequency, ScheduleBy, RunOn, DaysToRun, SetColor};
inline constexpr IndexSpec kIndexes[] = {{"", "SetId", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace CalendarColumns

namespace CalendarItemsColumns {   // "CalendarItems"
NORVA_COLUMN(SetId, Integer);
NORVA_COLUMN(SetItemId, Integer);
NORVA_COLUMN(Schedule, Integer);
NORVA_COLUMN(Description, String, 30);
inline constexpr FieldSpec kFields[] = {SetId, SetItemId, Schedule, Description};
inline constexpr IndexSpec kIndexes[] = {{"", "SetId;SetItemId", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace CalendarItemsColumns

namespace PollEventsColumns {   // "PollEvents": the days a set polls
NORVA_KEY_COLUMN(SetId, Integer);
NORVA_COLUMN(PollDate, Date);
NORVA_COLUMN(ScheduleId, String, 30);
NORVA_COLUMN(ScheduleItemsId, Integer);
NORVA_COLUMN(TimeToPoll, Time);
NORVA_COLUMN(Color, Word);
inline constexpr FieldSpec kFields[] = {SetId, PollDate, ScheduleId, ScheduleItemsId, TimeToPoll, Color};
inline constexpr IndexSpec kIndexes[] = {{"", "SetId;PollDate", IndexOption::Primary},
                                         {"PollDate", "PollDate;SetId", IndexOption::Descending | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace PollEventsColumns

#undef NORVA_COLUMN
#undef NORVA_KEY_COLUMN
