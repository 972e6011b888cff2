#pragma once
// The C interface of libquelmar64.so. These functions are the only symbols the
// library exports; the interface unit Mevlor and libdorvanic64.so call them.
#include <cstdint>

#if defined(_WIN32)
#define KV_EXPORT __declspec(dllexport)
#else
#define KV_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Timing core.
KV_EXPORT std::int64_t ProfRDTSC();
KV_EXPORT std::int64_t ProfStop();
// self: the address of the method's Self (the probe passes @self), or nil.
KV_EXPORT void ProfEnter(void* self, std::uint32_t numberAndStamp);
KV_EXPORT void ProfExit(std::uint32_t number);
KV_EXPORT void StopCounting();
KV_EXPORT void ContinueCounting();
KV_EXPORT std::int64_t ProfGetStopAct();
KV_EXPORT std::int64_t ProfGetSingleRuntime(std::int32_t number);
KV_EXPORT void ProfResetSingleRuntime(std::int32_t number);
KV_EXPORT std::int64_t ProfGetEntryTime(std::int32_t depth);
KV_EXPORT std::int64_t GetMHZ();
KV_EXPORT void ProfSetStartKorrEnter(std::int64_t value);
KV_EXPORT void ProfSetStopKorrEnter(std::int64_t value);
KV_EXPORT void ProfSetStartKorrExit(std::int64_t value);
KV_EXPORT void ProfSetStopKorrExit(std::int64_t value);
KV_EXPORT void ProfSetThreadKorr(std::int64_t enter, std::int64_t exit);
KV_EXPORT void ProfSetStopContinueTime(std::int64_t stop, std::int64_t cont);

// Activation control.
KV_EXPORT void ProfActivate();
KV_EXPORT void ProfDeActivate();
KV_EXPORT bool ProfIstAktiv();

// Result files.
KV_EXPORT void ProfAppendResults(bool final);
KV_EXPORT void ProfResultatLoeschen();
KV_EXPORT void ProfSetCommentA(const char* comment);

// Post-mortem review.
KV_EXPORT void PomoEnter(std::uint32_t number);
KV_EXPORT void PomoExit(std::uint32_t number);
KV_EXPORT void PomoExceStr(const char16_t* text);
// The exception an except part of a probe met: by default as PomoExceStr;
// with PMRUNHANDLED the trace waits until the exception leaves the thread's
// outermost traced routine, and returns while it may still be caught.
KV_EXPORT void PomoExceRaised(const void* exceptionObject, const char16_t* className, const char16_t* text);

// Start-up and shutdown.
KV_EXPORT std::int32_t ProfIsInitialised();
KV_EXPORT std::int32_t ProfMustBeUnInitialised();
KV_EXPORT bool ProfGlobalInit1();
KV_EXPORT void ProfGlobalInit2();
KV_EXPORT void ProfUnInitTimer();

// Calibration frame (libdorvanic64.so).
KV_EXPORT void ProfOpenCalcQPCTime();
KV_EXPORT void ProfCloseCalcQPCTime();

}  // extern "C"
