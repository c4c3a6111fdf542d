// The 25 achievements: five kinds of progress, five steps each. Progress is
// read from the statistics when needed; only each row's state is saved, as
// the comma list "ReceiveData" in table order.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace dbs_Achievement {

inline constexpr int Count = 25;

// States of isReceived; a state only moves forward.
inline constexpr int State_Open = -1;
inline constexpr int State_Waiting = 0;
inline constexpr int State_Received = 1;

struct Row {
    int ID;
    int Type;  // 1 levels passed, 2 stars, 3 crowns, 4 best combo, 5 login days
    long long Quantity;
    int Gold;
    int name;  // text id of the title
    int des;   // text id of the description ("%d" gets Quantity)
    int isReceived;
    // "achievementicon" + ID + ".png", in the folder "Achievement/icon/".
    std::string icon() const;
};

// Rows by position; rows()[id - 1] is the row of id.
std::array<Row, Count> &rows();

// The progress value of the row's kind; 0 for an id outside 1..25.
long long GetAchievemtProgress(int id);
// Moves every open row whose progress has reached its Quantity to waiting
// (saving when any moved); returns the count of waiting rows and the ids
// this call moved, in table order.
std::pair<int, std::vector<int>> updateReceiveData();
void saveReceiveData();
// Pays a waiting row's Gold and marks it received, both saved in one write
// so that a kill never pays twice or loses a paid reward. Returns the coins
// paid: 0 when the row is not waiting.
int receive(int id);
// Reads "ReceiveData" into the states; rows without a field stay open.
void getReceiveData();

std::string record();
// Every state back to open.
void reset();

}  // namespace dbs_Achievement
