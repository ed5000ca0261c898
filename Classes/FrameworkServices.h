#pragma once
// The program's entry joins the maker's framework to the application: it provides IMakerFramework
// over OrvaneKit. Sits beside main.cpp, above every folder of Classes/.

struct IMakerFramework;

IMakerFramework& orvaneKitFramework();
