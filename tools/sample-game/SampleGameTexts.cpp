// The texts of the running zoo in the base language library: the month names of the date, the fonts of the
// game screen, what staff are doing, the questions and messages of the game screen, the captions of the buy
// lists' categories, and the names of the research tree. Every text is written here.

#include "SampleGameParts.h"

namespace kx1 {

namespace sample {

void addGameTexts(std::map<uint32_t, std::u16string>& s) {
    // The date: month names by 22101 + the month.
    const char16_t* months[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                  u"July",    u"August",   u"September", u"October", u"November", u"December"};
    for (int m = 0; m < 12; ++m)
        s[static_cast<uint32_t>(22101 + m)] = months[m];

    // Fonts: the message line and tooltips, the build mode line, and the sizes of the game screen's texts.
    s[7002] = u"Arial";
    s[7003] = u"10";
    s[12005] = u"Arial Bold";
    s[12006] = u"10";
    s[60001] = u"9";
    s[60002] = u"10";
    s[60003] = u"12";
    // The money on the HUD.
    s[1017] = u"Arial Bold";
    s[1018] = u"10";

    // Questions, prompts and notices.
    s[154] = u"Bulldoze the %s? Refund: ";
    s[155] = u"Delete these?";
    s[156] = u"Sell this?";
    s[157] = u"Remove the chosen fences?";
    s[158] = u"Name your new exhibit:";
    s[160] = u"Remove this fence?";
    s[400] = u"The game is paused.";
    s[3363] = u"You cannot afford that.";
    s[6208] = u"Exhibit";
    s[6209] = u"Tank";
    s[6210] = u"Show Tank";
    s[10311] = u"There is no room for that here.";
    s[10555] = u"Something is in the way there.";
    s[10561] = u"That can't go in a show tank.";
    s[10512] = u"Rubble of %s";
    s[10552] = u"Animals and things stand where the new tank's water goes. Move them out and fill the tank?";
    s[22900] = u"All";
    s[22901] = u"Base game";
    s[22902] = u"Bonegrove";
    s[22903] = u"Tidewell";
    s[31077] = u"Drag to build a fence; close the loop to make an exhibit.";
    s[31078] = u"Drag to lay a path.";
    s[31079] = u"Tank wall";

    // What guests and animals tell the zoo.
    s[10008] = u"Guests worry about the sick animals.";
    s[10009] = u"Many of your animals are sick.";
    s[10011] = u"Many guests are hungry: build food stands.";
    s[10012] = u"Many guests are thirsty: build drink stands.";
    s[10013] = u"Many guests need a bathroom.";
    s[10015] = u"Many guests are tired: put up benches.";
    s[10021] = u"Your guests are very happy!";
    s[10022] = u"Your guests are unhappy.";
    s[10017] = u"Guests turn away at the gate: the admission is too dear for them.";
    s[10251] = u"%s fell into the water.";
    // A birth names the mother; a hatching, an adopted egg's as well as a newborn's, the animal that hatched.
    s[10032] = u"%s has had a baby!";
    s[10322] = u"%s has hatched.";
    s[10528] = u"%s climbed out of the water.";

    // What guests think.
    s[10072] = u"I bought something at %s.";
    s[10073] = u"%s is too dear for me.";
    s[10079] = u"I'm hungry.";
    s[10081] = u"I can't find anywhere to eat.";
    s[10082] = u"I'm thirsty.";
    s[10083] = u"I can't find anything to drink.";
    s[10084] = u"I need a bathroom.";
    s[10086] = u"I can't find a bathroom!";
    s[10087] = u"I'm not enjoying this. I think I'll go home.";
    s[10088] = u"This zoo is no fun. I'm going home.";
    s[10089] = u"This zoo is awful! I'm leaving right now!";
    s[10092] = u"I'm tired.";
    s[10093] = u"I can't find anywhere to sit down.";
    s[10090] = u"I'd like a souvenir.";
    s[10091] = u"I can't find anywhere to buy a souvenir.";
    s[10096] = u"Those animals look sick.";
    s[10098] = u"Look how happy %s is!";
    s[10281] = u"%s looks happy.";
    s[10282] = u"%s doesn't look very happy.";
    s[10284] = u"%s looks unhappy.";
    s[10283] = u"%s looks miserable.";
    s[10099] = u"Poor %s looks so sad!";
    s[10102] = u"I can't see %s for the crowd.";
    s[10545] = u"%s looks sick.";
    s[10100] = u"So many different animals here!";
    s[10103] = u"What a beautiful zoo.";
    s[10104] = u"It's too crowded to see anything.";
    s[10237] = u"Where is a trash can?";
    s[10238] = u"I've seen enough; time to go home.";
    s[10241] = u"Something here smells awful.";
    s[10243] = u"%s is full.";
    s[10246] = u"That %s frightened me!";
    s[10245] = u"Run! %s is loose!";
    s[10247] = u"Help! An animal got out!";
    s[10248] = u"Get me out of this exhibit!";
    s[10249] = u"I love %s!";
    s[10250] = u"Look, an egg!";
    s[10285] = u"I feel sick.";
    s[10566] = u"I'm soaked!";
    s[10568] = u"I can't get through here.";
    // How long a guest has been in the zoo.
    s[3420] = u"Just arrived";
    s[3421] = u"A while";
    s[3422] = u"Some hours";
    s[3423] = u"All day";

    // The captions of the buy lists' categories.
    s[2077] = u"Show Toys";
    s[6080] = u"Buildings";
    s[6081] = u"Scenery";
    s[6201] = u"Plants";
    s[6203] = u"Fences";
    s[6204] = u"Paths";
    s[6205] = u"Toys";
    s[6206] = u"Rocks";
    s[6207] = u"Shelters";
    s[3297] = u"A plain fence.";
    s[3298] = u"An exhibit fence: animals stay in.";
    s[3299] = u"A show fence.";

    // The animal window's age and rest, the exhibit window's keeper line and water, the filter's state.
    s[3116] = u"Young";
    s[3117] = u"Grown up";
    s[3118] = u"Old";
    s[3119] = u"Wide awake";
    s[3120] = u"A little tired";
    s[3121] = u"Needs a sleep";
    s[4360] = u"A keeper looks after this exhibit.";
    s[4361] = u"No keeper looks after this exhibit yet.";
    s[4888] = u"Salt water";
    s[4889] = u"Fresh water";
    s[4913] = u"Working well";
    s[4914] = u"Needs mending";
    s[4916] = u"Serviced %s months ago";
    s[4999] = u"Broken";

    // What staff are doing.
    s[10300] = u"Leaving the exhibit";
    s[10301] = u"Treating a sick animal";
    s[10302] = u"Cleaning up dung";
    s[10303] = u"Going to %s";
    s[10304] = u"Looking for work";
    s[10306] = u"Leaving the tank";
    for (uint32_t id = 10308; id <= 10315; ++id)
        s[id] = u"Looking after the animals";
    s[10316] = u"Flying back to base";
    s[10317] = u"Flying to an escaped animal";
    s[10318] = u"Catching an escaped animal";
    s[10319] = u"Bringing an animal home";
    s[10321] = u"Looking after an egg";
    s[10325] = u"Performing in a show";
    s[10326] = u"Putting on a show with the %s";
    s[10327] = u"Cleaning the tank";
    s[10400] = u"Leading a tour to %s";
    s[10401] = u"Telling guests about the animals";
    s[10402] = u"Waiting for guests";
    s[10500] = u"Going to pick up litter";
    s[10501] = u"Sweeping up litter";
    s[10502] = u"Going to a trash can";
    s[10503] = u"Emptying a trash can";
    s[10504] = u"Going to clean up dung";
    s[10505] = u"Cleaning up";
    s[10506] = u"Looking for work";
    s[10509] = u"Going to mend a fence";
    s[10510] = u"Mending a fence";
    s[10515] = u"Going to a tank filter";
    s[10516] = u"Mending a tank filter";

    // The research tree: branches, categories, projects with their help, and the funding levels.
    s[23100] = u"Animals";
    s[23102] = u"Buildings";
    s[23120] = u"Animal care";
    s[23121] = u"Better ways to feed and house animals.";
    s[23122] = u"New species";
    s[23123] = u"Species your zoo could keep.";
    s[23124] = u"Food stands";
    s[23125] = u"Better food stands.";
    s[23126] = u"Tanks";
    s[23127] = u"Better tanks for marine animals.";
    s[23130] = u"Better feeding";
    s[23131] = u"Animals eat better and stay healthier.";
    s[23132] = u"Warmer shelters";
    s[23133] = u"Shelters keep animals happier.";
    s[23134] = u"Keeping plated lizards";
    s[23135] = u"Lets your zoo adopt the plated lizard.";
    s[23136] = u"A longer menu";
    s[23137] = u"Food stands sell more.";
    s[23138] = u"Awnings";
    s[23139] = u"Guests like to queue in the shade.";
    s[23140] = u"Stronger pumps";
    s[23141] = u"Tank filters last longer.";
    s[23142] = u"Guide training";
    s[23143] = u"Tour guides cheer their groups up more.";
    s[23340] = u"Night-time reptiles";
    s[23341] = u"The reptile house opens after dark: guests enjoy it more.";
    s[23347] = u"Standard displays";
    s[23348] = u"The reptile house's plain glass cases.";
    s[23190] = u"No funding";
    // The funding levels show their cost a day.
    s[23191] = u"%s min";
    s[23192] = u"%s max";
}

} // namespace sample

} // namespace kx1
