// An animal's interface texts: a female's own string first, the common one otherwise, its name put in once.

#include "PeWriter.h"
#include "TestFiles.h"
#include "animals/Animals.h"
#include "foundation/Config.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(AnimalTexts, AFemaleTakesHerOwnStringWhenItHasText) {
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    testkit::ScopedEnv kxConfig{"KX1_CONFIG_PATH", std::nullopt};
    testkit::writeFile(dir / "animals.kxd", "");
    testkit::writeFile(dir / "ui.kxd", "");
    testkit::PeWriter strings;
    strings.addStrings({{200, u"%s is hungry, %s"},
                        {30200, u"%s, she is hungry, %s"},
                        {201, u"%s sleeps"},
                        {30201, u""},
                        {202, u"%"},
                        {30202, u"%"}});
    testkit::writeFile(dir / "lang0.dll", strings.bytes());
    ASSERT_TRUE(Paths::init());
    Config config((dir / "zoo.ini").string());
    ResourceManager resources(&config);
    float progress = 0;
    resources.loadStrings(&progress, 100);

    Animals animals;
    Animals::Member female;
    female.female = true;
    female.name = "Ola %d";
    Animals::Member male = female;
    male.female = false;
    male.name = "Bo";

    EXPECT_EQ(animals.uiText(female, 200), "") << "no resources, no text";
    animals.resources = &resources;
    struct Case {
        const Animals::Member* who;
        int id;
        std::string text;
    };
    const Case cases[] = {
        {&female, 200, "Ola %d, she is hungry, %s"}, // only the first "%s" takes the name, as plain text
        {&male, 200, "Bo is hungry, %s"},
        {&female, 201, "Ola %d sleeps"}, // her own string is empty: the common one
        {&female, 202, "%"},             // one character is left alone
        {&female, 203, ""},              // no string at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(animals.uiText(*c.who, c.id), c.text) << c.id << " " << c.who->name;
}

} // namespace

} // namespace kx1
