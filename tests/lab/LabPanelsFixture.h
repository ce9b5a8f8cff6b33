/*
 * Writes a whole repository tree to disk under a root the test chooses, with writeRepository as
 * the entry point and put creating the files and their folders. The address 0x4a6acc ties the
 * pieces together: the knowledge base, the citation, the script and the saved answers all name it,
 * so selecting that one function gives several panels something to show. The tests count rows,
 * hints and source lines from these texts, so a change here usually needs one in their expected
 * values.
 */
#pragma once
// A small repository for the Lab window's panels: a knowledge base of three functions, two structs and three
// numbers, one citation of an engine source, one lab script, and the Ghidra bridge's answers for the cited
// function as saved copies (what the Lab shows while the bridge is away).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kx1::labpanels {

// Replaces a file that already exists, which lets a test swap one piece after writeRepository. The
// stream is a temporary, so the file is closed on return, and binary mode keeps line breaks as
// given.
inline void put(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline const char* knowledgeJson() {
    return R"({"functions":{
 "0x4a6acc":{"name":"updateMood","class":"Animal","summary":"Adds up an animal's needs into its happiness.",
   "comment":"Runs once a game day for each animal.","by":"lwin","confidence":"high"},
 "0x4a7100":{"name":"pickFood","class":"Animal","summary":"Chooses the food pile to walk to.","by":"lwin",
   "confidence":"low","provisional":true},
 "0x41b000":{"name":"payKeepers","summary":"Takes the staff's wages out of the cash.","by":"lwin",
   "confidence":"medium"}},
 "structs":{
 "KXAnimal":{"summary":"One animal of the zoo.","fields":{
   "0x2a8":{"name":"happiness","type":"float","summary":"0 to 100","by":"lwin"},
   "0x2ac":{"name":"hunger","type":"float","summary":"rises without food","by":"lwin"},
   "0x2b0":{"name":"health","type":"float","summary":"0 to 100","by":"lwin"},
   "0x2b4":{"name":"energy","type":"float","summary":"falls while awake","by":"lwin"},
   "0x2b8":{"name":"dirty","type":"float","summary":"rises until washed","by":"lwin"}}},
 "KXGuest":{"summary":"One guest.","fields":{
   "0x40":{"name":"thirst","type":"int","summary":"0 to 255","by":"lwin"},
   "0x2a8":{"name":"cash","type":"int","summary":"money left","by":"lwin"}}}},
 "constants":{"150":{"meaning":"cost"},"365":{"meaning":"days in a year"},"100000":{"meaning":"starting cash"}}})";
}

// The decompiled answer: a comment, a note of ours, an offset used twice, a known number and two that aren't.
inline const char* decompiledAnswer() {
    // In a raw string \n stays a backslash and an n, which the JSON parser turns into a line
    // break. 365.0 and 100000 give number hints; 1.5 and 1000000 don't, and param_1[0x2ac] doesn't
    // count as an offset.
    return R"({"c":"/* Animal::updateMood */\nvoid FUN_004a6acc(int *param_1)\n{\n  float fVar1;\n  // [kx1] the needs are averaged\n  fVar1 = *(float *)(param_1 + 0x2a8);\n  if (fVar1 < 365.0) {\n    *(float *)(param_1 + 0x2a8) = fVar1 + 1.5;\n  }\n  param_1[0x2ac] = 1000000;\n  FUN_0041b000(100000);\n}\n"})";
}

// The source folder must hold re/lab/lab_api.h, since copy_file throws when it is absent.
inline void writeRepository(const std::filesystem::path& root, const std::filesystem::path& sourceDir) {
    namespace fs = std::filesystem;
    // copy_file makes no folders, so this one has to exist first.
    fs::create_directories(root / "re" / "lab");
    fs::copy_file(sourceDir / "re" / "lab" / "lab_api.h", root / "re" / "lab" / "lab_api.h",
                  fs::copy_options::overwrite_existing);
    put(root / "re" / "knowledge.json", knowledgeJson());
    // The 120 after the colon must agree with the line that the loop below writes differently.
    put(root / "re" / "engine_refs.csv", "address,location,text\n"
                                         "0x4a6acc,src/zoo/Mood.cpp:120,\"// Daily mood (zoo.exe 0x4a6acc): needs\"\n");
    std::string source;
    // Counts from 1 so that i is the line number. With 160 lines, the three before the citation
    // and the thirty after it fit whole: 117 to 150.
    for (int i = 1; i <= 160; ++i)
        source += i == 120
                      ? "    // Daily mood (zoo.exe 0x4a6acc): needs averaged into happiness\n"
                      : "    mood += need[" + std::to_string(i) + "] * weight; // line " + std::to_string(i) + "\n";
    put(root / "src" / "zoo" / "Mood.cpp", source);
    // The address in the script's comment is what a click on its row selects. "mood rises" fails
    // at steps 2 and 4, step 2 also logs the FAIL line, and lab_step returns false from step 5 on.
    put(root / "re" / "lab" / "scripts" / "mood_check.cpp",
        "#include \"lab_api.h\"\n\n"
        "// zoo.exe 0x4a6acc Animal::updateMood\n"
        "LAB_EXPORT const char* lab_about() { return \"a zebra's mood over five steps\"; }\n"
        "static int zebra = -1;\n"
        "LAB_EXPORT void lab_start(Lab* lab) {\n"
        "    lab->exhibit(8, 8, \"\");\n"
        "    zebra = lab->animal(\"zebra\", true);\n"
        "    lab->log(\"mood_check: zebra %d placed\", zebra);\n"
        "}\n"
        "LAB_EXPORT bool lab_step(Lab* lab, int step) {\n"
        "    const double mood = lab->get(zebra, \"happiness\");\n"
        "    lab->watch(\"happiness\", mood, \"KXAnimal+0x2a8\");\n"
        "    lab->watch(\"step\", step, \"\");\n"
        "    lab->plot(\"happiness\", mood + step);\n"
        "    lab->expect(\"mood rises\", step != 2 && step != 4);\n"
        "    if (step == 2)\n"
        "        lab->log(\"mood_check: FAIL mood fell at step %d\", step);\n"
        "    lab->expect(\"zebra placed\", zebra > 0);\n"
        "    return step < 5;\n"
        "}\n");
    const fs::path saved = root / "re" / "private" / "ghidra";
    put(saved / "_decompile_addr_4a6acc.json", decompiledAnswer());
    put(saved / "_disasm_addr_4a6acc.json",
        R"({"lines":[{"at":"004a6acc","text":"PUSH EBP","comment":""},)"
        R"({"at":"004a6acd","text":"MOV EBP,ESP","comment":"frame"},)"
        R"({"at":"004a6acf","text":"FLD dword ptr [ECX + 0x2a8]","comment":"happiness"},)"
        R"({"at":"004a6ad5","text":"RET","comment":""}]})");
    // The j delimiter is needed because the signature holds a bracket followed by a quote, which
    // would end a plain raw string. Of the scalars, 150 is in the knowledge base and 77 isn't.
    put(saved / "_function_addr_4a6acc.json",
        R"j({"address":"004a6acc","signature":"void updateMood(int * param_1)","size":212.7,"tags":["mood","daily"],)j"
        R"("callers":[{"address":"004a0010","name":"FUN_004a0010"},{"address":"0041b000","name":"FUN_0041b000"}],)"
        R"("callees":[{"address":"004a7100","name":"FUN_004a7100"}],)"
        R"("strings":[{"at":"004a6b00","text":"mood"}],)"
        R"("scalars":[{"at":"004a6ae0","value":150},{"at":"004a6ae8","value":77}]})");
    std::string functions = R"({"functions":[)";
    for (int i = 0; i < 40; ++i) {
        char address[16];
        // Eight digits padded with zeros, as in the other saved answers: 00401000 for the first
        // and 004019c0 for the last. With the ending zero that takes 9 of the 16 bytes.
        std::snprintf(address, sizeof address, "%08x", 0x401000 + i * 0x40);
        functions += std::string(i ? "," : "") + R"({"address":")" + address + R"(","name":"FUN_)" + address + "\"}";
    }
    // Two functions the knowledge base names bring the list to 42 and close the array opened
    // above; the 40 before them keep their FUN_ names.
    functions += R"(,{"address":"004a6acc","name":"FUN_004a6acc"},{"address":"004a7100","name":"FUN_004a7100"}]})";
    put(saved / "_functions.json", functions);
}

} // namespace kx1::labpanels
