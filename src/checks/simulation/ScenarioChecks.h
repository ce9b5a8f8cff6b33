#pragma once
// What the scenario checks share between their files.

#include <string>

namespace kx1 {

class PanelShots;

// One verdict of the report, also logged as "[ScenarioChecks] PASS ..." or "... FAIL ...": answers ok.
bool logVerdict(PanelShots& harness, const std::string& text, bool ok);

// The scratch file of the resume round trip and its folder, removed when an end signal stops the run while they
// exist; forgotten once the round trip has removed them itself.
void rememberScratch(const std::string& file, const std::string& folder);
void forgetScratch();

} // namespace kx1
