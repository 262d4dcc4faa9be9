<?xml version="1.0" encoding="UTF-8"?>
<tileset name="props" tilewidth="70" tileheight="70" spacing="2" margin="1" tilecount="3" columns="3">
 <image source="props.png" width="216" height="72"/>
 <tile id="1">
  <properties>
   <property name="solid" value="true"/>
  </properties>
 </tile>
</tileset>
