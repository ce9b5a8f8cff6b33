// The keeper's advice texts of the sample game: one line per thing an exhibit lacks or has too much of, with
// the animal's name where the line names it. Code c of the advice is string 9901 + c; 9900 is the line for an
// exhibit that gives no reason for any other, 9963 the one for an animal in no exhibit. Also the zebra's name
// in the string tables, the text its plaque shows and the line for an animal that cannot go where it is put.

#include "SampleGameParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

// The ground kinds as the advice names them, in the order of the species' terrain wishes.
const char* const kGround[17] = {
    "grass terrain",  "savannah grass terrain", "sand terrain",  "dirt terrain",    "forest terrain", "rock terrain",
    "gravel terrain", "concrete terrain",       "snow terrain",  "fresh water",     "salt water",     "steppe terrain",
    "ice terrain",    "swamp terrain",          "cliff terrain", "asphalt terrain", "mud terrain"};

std::u16string wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

} // namespace

void addAnimalAdviceTexts(std::map<uint32_t, std::u16string>& s, std::map<std::string, std::string>& texts) {
    s[5004] = u"Plains Zebra";
    s[10108] = u"An animal can't go there: put it in one of your exhibits.";
    texts["SAMPLE_ZEBRA_INFO"] = "The plains zebra grazes the open grassland in herds. Its stripes confuse the "
                                 "flies that bite it and the lions that hunt it.\r\n";
    // Who gives the advice: a keeper, a scientist or a marine specialist.
    s[26020] = u"Your zookeeper recommends:";
    s[26021] = u"Your scientist recommends:";
    s[26022] = u"Your marine specialist recommends:";
    s[9900] = u"%s is happy with its exhibit.";
    s[9901] = u"%s is hungry and there is no food in its exhibit.";
    s[9905] = u"More animals of the same type would make %s happier.";
    s[9906] = u"There are too many animals of the same type in the exhibit for %s.";
    s[9911] = u"%s does not get along with the other animals in its exhibit.";
    s[9913] = u"%s needs more foliage in its exhibit to keep it happy.";
    s[9914] = u"%s would be happier with less foliage in its exhibit.";
    s[9915] = u"There are not enough native objects in the exhibit to make %s happy.";
    s[9917] = u"The exhibit is not big enough for the number of animals it currently holds.";
    s[9918] = u"%s would be happier with more hills in the exhibit.";
    s[9919] = u"%s would be happier with a flatter exhibit.";
    s[9920] = u"%s would be happier with more rocks in the exhibit.";
    s[9921] = u"%s would be happier with fewer rocks in the exhibit.";
    for (int k = 0; k < 17; ++k) {
        s[uint32_t(9922 + 2 * k)] = wide(std::string("There is not enough ") + kGround[k] + " in the exhibit for %s.");
        s[uint32_t(9923 + 2 * k)] = wide(std::string("There is too much ") + kGround[k] + " in the exhibit for %s.");
    }
    s[9958] = u"%s has more shelters than it needs.";
    s[9959] = u"There are not enough shelters in this exhibit.";
    s[9960] = u"%s has more toys than it needs.";
    s[9961] = u"%s needs more toys to play with.";
    s[9962] = u"The exhibit smells of dung; %s would like it cleaned.";
    s[9963] = u"%s needs to be put in an exhibit.";
}

} // namespace sample

} // namespace kx1
