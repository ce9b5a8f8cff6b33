/* The interface that lab scripts compile against, and the three exports a script gives the Lab.
 *
 * It includes nothing of the engine: a script is built from this header alone. `Lab` is an interface of
 * 34 operations in a fixed order (its table of virtual operations is the whole of its layout); the Lab
 * hands a script a pointer to it from lab_start to the end of its run and never passes ownership.
 * Texts are NUL-terminated; a text an operation returns stays valid as that operation says.
 *
 * A script exports, with C linkage:
 *   LAB_EXPORT const char* lab_about();            one sentence about the script
 *   LAB_EXPORT void lab_start(Lab* lab);           called once after loading
 *   LAB_EXPORT bool lab_step(Lab* lab, int step);  called with step = 1, 2, ...; true asks for another
 */
#ifndef KX1_LAB_API_H
#define KX1_LAB_API_H

#include <stdint.h>

#if defined(_WIN32)
#define LAB_EXPORT extern "C" __declspec(dllexport)
#else
#define LAB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

struct Lab {
    /* 0 */ virtual void log(const char* format, ...) = 0;
    /* 1 */ virtual void watch(const char* name, double value, const char* where) = 0;
    /* 2 */ virtual void plot(const char* name, double value) = 0;
    /* 3 */ virtual void expect(const char* what, bool ok) = 0;
    /* 4 */ virtual void view(const char* kind, const char* name) = 0;
    /* 5 */ virtual void focusAnimal(int animalId) = 0;
    /* 6 */ virtual void focusAt(float x, float y) = 0;
    /* 7: the lab exhibit, width and height 2 to 8; fence null for chain link. Its id, -1 none. */
    /* 7 */ virtual int exhibit(int width, int height, const char* fence) = 0;
    /* 8 */ virtual int animal(const char* species, bool female) = 0;
    /* 9 */ virtual int object(const char* type, float dx, float dy) = 0;
    /* 10 */ virtual int lastMessage() = 0;
    /* 11 */ virtual void runEngine(float seconds) = 0;
    /* 12 */ virtual double get(int animalId, const char* field) = 0;
    /* 13 */ virtual void set(int animalId, const char* field, double value) = 0;
    /* 14 */ virtual int suitability(int animalId) = 0;
    /* 15 */ virtual int aiValue(const char* species, const char* subtype, const char* key, int* found) = 0;
    /* 16 */ virtual uint32_t exeU32(int address) = 0;
    /* 17 */ virtual float exeF32(int address) = 0;
    /* 18 */ virtual double exeF64(int address) = 0;
    /* 19: valid until 64 more texts have been asked for */
    /* 19 */ virtual const char* text(int textId) = 0;
    /* 20 */ virtual int fieldOffset(const char* structName, const char* fieldName) = 0;
    /* 21 */ virtual int startProcess(const char* program, const char* arguments, const char* folder) = 0;
    /* 22 */ virtual bool pollProcess(int handle) = 0;
    /* 23 */ virtual int processExitCode(int handle) = 0;
    /* 24 */ virtual void killProcess(int handle) = 0;
    /* 25 */ virtual const char* exePath() = 0;
    /* 26 */ virtual bool makeFolder(const char* path) = 0;
    /* 27 */ virtual bool removeFolder(const char* path) = 0;
    /* 28 */ virtual bool writeFile(const char* path, const char* text) = 0;
    /* 29 */ virtual bool pathExists(const char* path) = 0;
    /* 30 */ virtual int countFiles(const char* folder, const char* extension) = 0;
    /* 31 */ virtual bool createMod(const char* folder, const char* name, const char* author, const char* about) = 0;
    /* 32 */ virtual void setModsFolder(const char* folder) = 0;
    /* 33 */ virtual const char* modsFolder() = 0;
};

#endif
