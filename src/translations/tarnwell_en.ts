<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Korvan::Gui::LanguagePopup</name>
    <message>
        <source>Language selection</source>
        <translation>Language selection</translation>
    </message>
</context>
</TS>
